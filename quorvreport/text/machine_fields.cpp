// Reads back " CPU %s, Features Code %8.8X, Model Code %8.8X, %d MHz" and
// " From GlobalMemoryStatus: Size %llu KB, Free %llu KB" as the system description prints them.
#include "quorvreport/text/machine_fields.h"

#include <cctype>
#include <cstring>

namespace {

// Digits of `base` at `*at`, at least one; moves `*at` past them.
bool ReadDigits(const char **at, int base, std::string *digits) {
    const char *p = *at;
    while (base == 16 ? std::isxdigit(static_cast<unsigned char>(*p))
                      : std::isdigit(static_cast<unsigned char>(*p)))
        ++p;
    // At most 18 digits are taken, so a decimal figure stays below 10^18 and the std::stoll and
    // std::stoull calls that follow cannot go out of range. On failure neither `*at` nor `*digits`
    // changes.
    if (p == *at || p - *at > 18) return false;
    digits->assign(*at, p);
    *at = p;
    return true;
}

// Moves `*at` past `text` only when all of it stands there; otherwise `*at` stays where it was.
bool Skip(const char **at, const char *text) {
    const size_t length = std::strlen(text);
    if (std::strncmp(*at, text, length) != 0) return false;
    *at += length;
    return true;
}

// Matches the whole line to its end before it stores anything, so a line that fails at any point
// leaves `fields` as it was.
bool ReadCpu(const char *line, MachineFields *fields) {
    const char *p = line;
    if (!Skip(&p, " CPU ")) return false;
    // The vendor has no set length, so it is whatever stands before the first features caption.
    const char *vendorEnd = std::strstr(p, ", Features Code ");
    if (!vendorEnd) return false;
    std::string vendor(p, vendorEnd);
    p = vendorEnd;
    std::string features, model, mhz;
    if (!Skip(&p, ", Features Code ") || !ReadDigits(&p, 16, &features) ||
        !Skip(&p, ", Model Code ") || !ReadDigits(&p, 16, &model) || !Skip(&p, ", ") ||
        !ReadDigits(&p, 10, &mhz) || !Skip(&p, " MHz") || *p != '\0')
        return false;
    fields->vendor = vendor;
    fields->features = features;
    fields->modelCode = model;
    fields->cpuMHz = std::stoll(mhz);
    return true;
}

// Stores both figures or neither, as ReadCpu does.
bool ReadMemory(const char *line, MachineFields *fields) {
    const char *p = line;
    std::string size, free;
    if (!Skip(&p, " From GlobalMemoryStatus: Size ") || !ReadDigits(&p, 10, &size) ||
        !Skip(&p, " KB, Free ") || !ReadDigits(&p, 10, &free) || !Skip(&p, " KB") || *p != '\0')
        return false;
    fields->ramKB1024 = std::stoull(size);
    fields->freeKB1024 = std::stoull(free);
    return true;
}

}  // namespace

// The two lines are read independently, so one may fail while the other fills its fields. Fields
// not read keep the zero or empty value they start with.
MachineFields ReadMachineFields(const ResultsSection &section) {
    MachineFields fields = MachineFields();
    if (!section.hasMachine) return fields;
    fields.hasCpu = ReadCpu(section.machine.cpuLine, &fields) ? 1 : 0;
    fields.hasMemory = ReadMemory(section.machine.startMemoryLine, &fields) ? 1 : 0;
    return fields;
}
