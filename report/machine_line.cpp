// The machine line: "cpu NAME; host NAME; os NAME RELEASE; thp MODE; smt on|off; governor
// NAME; hypervisor yes|no" after its label, every value cleaned so that the line splits back.
#include "report/machine_line.h"

#include <cstring>

#include "report/results_file.h"
#include "report/results_layout.h"
#include "sysinfo/machine_identity.h"

namespace {

// Turns the machine identity into one labelled line and parses such a line back into a
// MachineLine. One table of keys and member offsets drives both directions: the writer pairs its
// values with the keys by position, and the reader demands the same keys in the same order. An
// empty value is written as this word and read back as an empty text.
const char unknownValue[] = "unknown";

// `text` as a value of the line: no separator, control byte or end of line inside it, at most
// `size` - 1 bytes; "unknown" when empty.
void CleanValue(const char *text, char *value, size_t size) {
    size_t used = 0;
    for (const char *at = text; *at && used + 1 < size; ++at) {
        // Unsigned, since where plain char is signed, bytes from 0x80 up would compare below 0x20
        // and turn into '?'.
        const unsigned char c = static_cast<unsigned char>(*at);
        value[used++] = c == ';' ? ',' : (c < 0x20 || c == 0x7F) ? '?' : static_cast<char>(c);
    }
    value[used] = 0;
    if (used == 0) std::snprintf(value, size, "%s", unknownValue);
}

struct Field {
    const char *key;
    size_t offset;  // of its text in MachineLine
    size_t size;
};

// The order here is the line's order; a new field needs its value at the same place in
// WriteMachineLine, whose values carry no keys.
const Field fields[] = {
    {"cpu", offsetof(MachineLine, cpuName), sizeof MachineLine().cpuName},
    {"host", offsetof(MachineLine, host), sizeof MachineLine().host},
    {"os", offsetof(MachineLine, os), sizeof MachineLine().os},
    {"thp", offsetof(MachineLine, hugePages), sizeof MachineLine().hugePages},
    {"smt", offsetof(MachineLine, smt), sizeof MachineLine().smt},
    {"governor", offsetof(MachineLine, governor), sizeof MachineLine().governor},
    {"hypervisor", offsetof(MachineLine, hypervisor), sizeof MachineLine().hypervisor},
};
const int fieldCount = static_cast<int>(sizeof fields / sizeof fields[0]);

}  // namespace

void WriteMachineLine(FILE *file) {
    const MachineIdentity &m = machineIdentity;
    char os[sizeof m.host.osName + sizeof m.host.osRelease + 1];
    // The precisions cap the name at 31 bytes and the release at 63; with the space that is 95,
    // within the 112 bytes the reader keeps.
    std::snprintf(os, sizeof os, "%.31s%s%.63s", m.host.osName,
                  m.host.osName[0] && m.host.osRelease[0] ? " " : "", m.host.osRelease);
    // A negative smt becomes an empty text, which CleanValue turns into "unknown".
    const char *values[fieldCount] = {m.cpuName,
                                      m.host.hostName,
                                      os,
                                      m.host.hugePages,
                                      m.host.smt < 0 ? ""
                                      : m.host.smt   ? "on"
                                                     : "off",
                                      m.host.governor,
                                      m.hypervisor ? "yes" : "no"};
    WriteResults(file, "%s", machineLineLabel);
    for (int i = 0; i < fieldCount; ++i) {
        char value[128];
        CleanValue(values[i], value, sizeof value);
        WriteResults(file, "%s%s %s", i ? machineFieldSeparator : "", fields[i].key, value);
    }
    WriteResults(file, "\n");
}

bool ReadMachineLineText(const char *line, size_t length, MachineLine *machine) {
    const size_t labelLength = std::strlen(machineLineLabel);
    if (length < labelLength || std::memcmp(line, machineLineLabel, labelLength) != 0) return false;
    // Filled apart and copied out last, so a line refused midway leaves *machine as it was.
    MachineLine read = MachineLine();
    const size_t separatorLength = std::strlen(machineFieldSeparator);
    size_t at = labelLength;
    for (int i = 0; i < fieldCount; ++i) {
        const size_t keyLength = std::strlen(fields[i].key);
        // at cannot exceed length here, as a further field is reached only past a whole separator,
        // so the unsigned subtraction does not wrap.
        if (length - at < keyLength + 1 || std::memcmp(line + at, fields[i].key, keyLength) != 0 ||
            line[at + keyLength] != ' ')
            return false;
        at += keyLength + 1;
        size_t end = at;
        while (end < length &&
               !(length - end >= separatorLength &&
                 std::memcmp(line + end, machineFieldSeparator, separatorLength) == 0))
            ++end;
        // The last field, and no earlier one, must end the line: a missing or an extra field
        // refuses it.
        if ((end == length) != (i == fieldCount - 1)) return false;
        const size_t valueLength = end - at;
        char *text = reinterpret_cast<char *>(&read) + fields[i].offset;
        const bool unknown = valueLength == std::strlen(unknownValue) &&
                             std::memcmp(line + at, unknownValue, valueLength) == 0;
        // A value too long for its member is cut, not refused: a 70-byte cpu name keeps 63 bytes
        // and the terminator.
        const size_t kept = unknown                        ? 0
                            : valueLength < fields[i].size ? valueLength
                                                           : fields[i].size - 1;
        std::memcpy(text, line + at, kept);
        text[kept] = 0;
        at = end + separatorLength;
    }
    read.present = 1;
    *machine = read;
    return true;
}
