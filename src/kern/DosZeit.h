#pragma once

#include <cstdint>
#include <ctime>

// MS-DOS date and time: bits 0-4 seconds / 2, 5-10 minutes, 11-15 hours,
// 16-20 day, 21-24 month, 25-31 years since 1980. Local time, two-second steps.
int32_t Dos_Zeit_Aus(const std::tm& Zeit);

// The broken-down local time of a stamp, with daylight saving left for
// mktime to find from the date itself.
std::tm Dos_Zeit_Zerlegen(int32_t Zeit);
