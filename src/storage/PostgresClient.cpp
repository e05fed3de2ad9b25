#include "storage/PostgresClient.h"

#include <dlfcn.h>

namespace {

// The client library's name as the Qt driver and this program were built against it.
constexpr const char* kLibraryName = "libpq.so.5";

struct Functions {
    ConnStatusType (*status)(const PGconn*) = nullptr;
    char* (*errorMessage)(const PGconn*) = nullptr;
    int (*socket)(const PGconn*) = nullptr;
    bool ready = false;
};

Functions Open() {
    Functions functions;
    // A connection exists, so its driver has the library loaded: this finds that copy. Kept
    // open for the rest of the run.
    void* handle = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        return functions;
    }
    functions.status = reinterpret_cast<decltype(functions.status)>(dlsym(handle, "PQstatus"));
    functions.errorMessage =
        reinterpret_cast<decltype(functions.errorMessage)>(dlsym(handle, "PQerrorMessage"));
    functions.socket = reinterpret_cast<decltype(functions.socket)>(dlsym(handle, "PQsocket"));
    functions.ready = functions.status && functions.errorMessage && functions.socket;
    return functions;
}

const Functions& Library() {
    static const Functions functions = Open();
    return functions;
}

} // namespace

bool ClientConnectionBad(const PGconn* connection) {
    const Functions& library = Library();
    return library.ready && library.status(connection) == CONNECTION_BAD;
}

std::string ClientErrorMessage(const PGconn* connection) {
    const Functions& library = Library();
    if (!library.ready) {
        return {};
    }
    const char* text = library.errorMessage(connection);
    return text != nullptr ? std::string(text) : std::string();
}

int ClientSocket(const PGconn* connection) {
    const Functions& library = Library();
    return library.ready ? library.socket(connection) : -1;
}
