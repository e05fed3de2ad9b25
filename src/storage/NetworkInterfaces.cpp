/*
 * Counts the distinct names of interfaces that are up, unless an installed counter answers
 * instead.
 */
#include "storage/NetworkInterfaces.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <set>
#include <string>
#include <utility>

namespace {

std::function<int()>& Counter() {
    static std::function<int()> counter;
    return counter;
}

int CountMachineInterfaces() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        // A failed listing gives the same 0 as no interface up.
        return 0;
    }
    // getifaddrs lists an interface once per address family.
    std::set<std::string> names;
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        if (entry->ifa_name != nullptr && (entry->ifa_flags & IFF_UP) != 0) {
            names.insert(entry->ifa_name);
        }
    }
    // The set holds its own copies of the names, so the list can be freed before they are counted.
    freeifaddrs(list);
    return static_cast<int>(names.size());
}

} // namespace

int CountNetworkInterfaces() {
    return Counter() ? Counter()() : CountMachineInterfaces();
}

void SetNetworkInterfaceCounter(std::function<int()> counter) {
    Counter() = std::move(counter);
}
