// The machine line of this program's own sections (latency, threads): written from the
// machine identity, and read back into its fields.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// A machine line as the file gives it; each text as printed, "" where the line says unknown.
struct MachineLine {
    int32_t present;      // 1 when the section had one
    char cpuName[64];     // the CPU's brand string
    char host[64];        // host name
    char os[112];         // operating system and release, "Linux 6.1.0-18-amd64"
    char hugePages[24];   // transparent huge pages mode
    char smt[16];         // "on" or "off"
    char governor[40];    // CPU frequency governor
    char hypervisor[16];  // "yes" or "no"
};

// The machine line of machineIdentity, through the results file's writer, with its line feed.
void WriteMachineLine(FILE *file);

// Reads `line` (`length` bytes, no line end); true, with *machine filled, when it is a
// machine line.
bool ReadMachineLineText(const char *line, size_t length, MachineLine *machine);
