// The machine lines of a section taken apart into the fields they print: vendor, feature
// and model words, MHz, and the memory in KB of 1024 bytes.
#pragma once

#include <cstdint>
#include <string>

#include "report/results_reader.h"

struct MachineFields {
    int32_t hasCpu;         // 1 when the CPU line has the CPUID form (vendor, codes, MHz)
    std::string vendor;     // as printed, e.g. "AuthenticAMD"
    std::string features;   // the feature word, eight or more hexadecimal digits as printed
    std::string modelCode;  // the signature word, likewise
    int64_t cpuMHz;
    int32_t hasMemory;    // 1 when the memory line has its Size and Free figures
    uint64_t ramKB1024;   // installed memory, KB of 1024 bytes
    uint64_t freeKB1024;  // free at the start of the run, likewise
};

// From the CPU and memory lines of a section with machine lines; all zero otherwise.
MachineFields ReadMachineFields(const ResultsSection &section);
