// The description of the machine the tests run on, checked against the processor itself
// (a direct CPUID, and the kernel's vendor text where there is one).
#include <cpuid.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "sysinfo/system_description.h"

namespace {

// vendor_id from /proc/cpuinfo; empty when the file or the line is missing.
std::string KernelVendor() {
    FILE *file = fopen("/proc/cpuinfo", "r");
    if (file == nullptr) return "";
    std::string vendor;
    char line[512];
    while (fgets(line, sizeof line, file) != nullptr) {
        if (strncmp(line, "vendor_id", 9) != 0) continue;
        const char *colon = strchr(line, ':');
        if (colon == nullptr) break;
        vendor = colon + 1;
        vendor.erase(0, vendor.find_first_not_of(" \t"));
        vendor.erase(vendor.find_last_not_of(" \t\r\n") + 1);
        break;
    }
    fclose(file);
    return vendor;
}

TEST(RealMachineTest, DescriptionMatchesTheProcessor) {
    platform = realPlatform;
    DescribeSystem();
    const SystemDescription &d = systemDescription;

    unsigned eax, ebx, ecx, edx;
    ASSERT_TRUE(__get_cpuid(0, &eax, &ebx, &ecx, &edx));
    char vendor[13];
    memcpy(vendor, &ebx, 4);
    memcpy(vendor + 4, &edx, 4);
    memcpy(vendor + 8, &ecx, 4);
    vendor[12] = '\0';
    EXPECT_STREQ(vendor, d.cpuVendor);
    std::string kernelVendor = KernelVendor();
    if (!kernelVendor.empty()) {
        EXPECT_EQ(kernelVendor, d.cpuVendor);
    }

    ASSERT_TRUE(__get_cpuid(1, &eax, &ebx, &ecx, &edx));
    EXPECT_EQ(edx, d.featuresCode);
    EXPECT_EQ(eax, d.modelCode);

    EXPECT_GE(d.cpuMHz, 100u);
    EXPECT_LE(d.cpuMHz, 10000u);
    std::string cpuStart = std::string(" CPU ") + vendor + ", Features Code ";
    EXPECT_EQ(cpuStart, std::string(d.cpuLine).substr(0, cpuStart.size()));
    EXPECT_NE(nullptr, strstr(d.osLine, " Version ")) << d.osLine;
    EXPECT_GT(d.totalPhysBytes, 0u);
    EXPECT_LE(d.availPhysBytes, d.totalPhysBytes);
}

}  // namespace
