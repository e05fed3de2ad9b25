/*
 * Checks the rule that decides whether the machine counts as online, in two ways. Hand-built
 * getifaddrs() chains go through AnyInterfaceOnline(), each with its expected answer; then
 * MachineHasNetwork() is compared with an answer worked out from Qt's view of the real interfaces.
 * A chain points into the object that built it, so its first entry is good only while that object
 * lives.
 */
#include "app/NetworkInterfaces.h"

#include <QNetworkInterface>
#include <gtest/gtest.h>

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <vector>

namespace {

// One getifaddrs() entry: an interface's flags and the family of one of its addresses
// (AF_UNSPEC: an entry without an address).
struct Entry {
    unsigned int flags;
    int family;
};

// The entries as getifaddrs() chains them.
class InterfaceList {
public:
    // Both vectors get their full size here and never grow, so the pointers taken into them below
    // stay valid. Sizing also zeroes the fields that the loop leaves alone.
    explicit InterfaceList(const std::vector<Entry>& entries)
        : nodes_(entries.size()), addresses_(entries.size()) {
        for (size_t i = 0; i < entries.size(); ++i) {
            nodes_[i].ifa_name = const_cast<char*>("if");
            nodes_[i].ifa_flags = entries[i].flags;
            addresses_[i].ss_family = static_cast<sa_family_t>(entries[i].family);
            nodes_[i].ifa_addr = entries[i].family == AF_UNSPEC
                                     ? nullptr
                                     : reinterpret_cast<sockaddr*>(&addresses_[i]);
            nodes_[i].ifa_next = i + 1 < entries.size() ? &nodes_[i + 1] : nullptr;
        }
    }
    // data() of an empty vector need not be null, so the empty chain is returned as an explicit
    // null.
    const ifaddrs* First() const { return nodes_.empty() ? nullptr : nodes_.data(); }

private:
    std::vector<ifaddrs> nodes_;
    std::vector<sockaddr_storage> addresses_;
};

// Both flags are needed: the cases below with IFF_UP or IFF_RUNNING alone expect offline.
constexpr unsigned int kUp = IFF_UP | IFF_RUNNING;

TEST(NetworkInterfacesTest, OnlyAnUpRunningInterfaceBesideTheLoopbackWithAnIpAddressCounts) {
    struct Case {
        const char* what;
        std::vector<Entry> entries;
        bool online;
    };
    // AF_PACKET entries carry a link-layer address, which is not an IP address. The last case puts
    // two refused entries before the good one, so the walk must not stop at the first refusal.
    const Case cases[] = {
        {"no interfaces", {}, false},
        {"the loopback alone", {{kUp | IFF_LOOPBACK, AF_PACKET}, {kUp | IFF_LOOPBACK, AF_INET}},
         false},
        {"a running card with an IPv4 address", {{kUp, AF_PACKET}, {kUp, AF_INET}}, true},
        {"a running card with an IPv6 address only", {{kUp, AF_PACKET}, {kUp, AF_INET6}}, true},
        {"a running card without an address", {{kUp, AF_PACKET}}, false},
        {"an entry without an address", {{kUp, AF_UNSPEC}}, false},
        {"a card that is up but has no link", {{IFF_UP, AF_PACKET}, {IFF_UP, AF_INET}}, false},
        {"a card that is down", {{IFF_RUNNING, AF_INET}}, false},
        {"the loopback, then a running card",
         {{kUp | IFF_LOOPBACK, AF_INET}, {IFF_UP, AF_INET}, {kUp, AF_INET6}},
         true},
    };
    for (const Case& c : cases) {
        const InterfaceList list(c.entries);
        EXPECT_EQ(AnyInterfaceOnline(list.First()), c.online) << c.what;
    }
}

// The machine's own interfaces, read by another way: both agree whatever the network is.
TEST(NetworkInterfacesTest, TheMachinesAnswerIsThatOfItsInterfaceList) {
    bool online = false;
    for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
        const QNetworkInterface::InterfaceFlags flags = interface.flags();
        // addressEntries() lists IP addresses only, so a card with just a link-layer address fails
        // here too.
        if (flags.testFlag(QNetworkInterface::IsUp) && flags.testFlag(QNetworkInterface::IsRunning) &&
            !flags.testFlag(QNetworkInterface::IsLoopBack) && !interface.addressEntries().isEmpty()) {
            online = true;
        }
    }
    EXPECT_EQ(MachineHasNetwork(), online);
}

} // namespace
