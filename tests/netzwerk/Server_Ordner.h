#pragma once

#include <string>
#include <sys/stat.h>
#include <unistd.h>

// A folder made on a server's disk belongs to the server's user, who may be
// another than the test's (Apache serves as www-data): it gets the owner and
// group of the folder it is in, and rights that let the server read it.
inline bool Dem_Server_Geben(const std::string& Ordner)
{
    const std::string Darueber = Ordner.substr(0, Ordner.find_last_of('/'));
    struct stat Freigabe = {};
    return ::stat(Darueber.c_str(), &Freigabe) == 0 && ::chown(Ordner.c_str(), Freigabe.st_uid, Freigabe.st_gid) == 0
        && ::chmod(Ordner.c_str(), 0755) == 0;
}
