// The parts of a run, in the file's order. The run's own vector section is measured right
// after the bandwidth sweep but shown with the vector thread sections, after the thread
// sections: the vector thread row's block shows every vector section.
#include "run/run_parts.h"

#include "report/latency_table.h"
#include "report/thread_results.h"
#include "report/vector_section.h"
#include "run/bandwidth_sweep.h"
#include "run/latency_sweep.h"
#include "run/loaded_latency_sweep.h"
#include "run/thread_sweep.h"
#include "run/vector_sweep.h"

const RunPartRow runParts[] = {
    {nullptr, &bandwidthPart, 0, ClearSpeeds, AddBandwidthBlock},
    {&ExtraOptions::vector, &vectorPart, 0, ClearVectorResults, nullptr},
    {&ExtraOptions::latency, &latencyPart, 0, ResetLatencyTable, AddLatencyBlock},
    {nullptr, &threadPart, 1, ClearThreadResults, AddThreadBlocks},
    {&ExtraOptions::vector, &vectorThreadPart, 1, nullptr, AddVectorBlocks},
    {&ExtraOptions::loadedLatency, &loadedLatencyPart, 0, ClearLoadedLatency, AddLoadedBlock},
};
const int32_t runPartCount = static_cast<int32_t>(sizeof runParts / sizeof runParts[0]);
