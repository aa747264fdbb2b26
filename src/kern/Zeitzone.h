#pragma once

#include <cstdint>
#include <ctime>

// A record written on a machine in another time zone, or on this one before
// its zone changed, carries the writer's local time as its stamp, while the
// file's last-modified time is a moment, the same in every zone. The stamp
// fits the file when it is that moment, to its two-second step, as the local
// time of some zone: its difference from the moment as a calendar time must
// be a whole number of quarter hours (Viertelstunde) of at most Zone_Grenze
// either way. Real zones differ from UTC by -12 to +14 hours, daylight saving
// included; no zone's offset since 1980 is anything but quarter hours.
//
// A stamp of 0 stands for a local time outside 1980-2099: it fits a moment
// whose local time in some zone lies outside those years. A stamp whose
// fields name no date and time (month 13, minute 61, a 30th of February, a
// year after 2099) fits no moment.
//
// What this gives up: a file that another program gave a time exactly a
// quarter-hour multiple away from the right one, to the two-second step, no
// longer reads as changed.
bool Stempel_In_Einer_Zone(int32_t Stempel, std::time_t Dateizeit);

constexpr int Viertelstunde = 15 * 60;
constexpr int Zone_Grenze = 14 * 60 * 60;
