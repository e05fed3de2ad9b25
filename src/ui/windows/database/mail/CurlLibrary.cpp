/*
 * Loads libcurl at run time and hands out a table of pointers to its functions. Curl() and
 * CurlLibraryFailure() read the same function-local static, so whichever is called first does the
 * loading and later calls get the stored result. A failed load is stored too and is not tried
 * again in the same run.
 */
#include "database/mail/CurlLibrary.h"

#include <dlfcn.h>

namespace {

// The library's name as the program was built against it (its soname since libcurl 7.16).
constexpr const char* kLibraryName = "libcurl.so.4";

struct Opened {
    CurlLibrary library{};
    bool ready = false;
    std::string failure;
};

// Function is deduced from the pointer passed in, so the symbol is cast to whatever type that
// pointer was declared with. A declaration that differs from libcurl's still compiles here.
template <typename Function>
bool Resolve(void* handle, const char* name, Function& function, std::string& failure) {
    void* symbol = dlsym(handle, name);
    if (symbol == nullptr) {
        failure = std::string("the mail library has no function ") + name;
        return false;
    }
    function = reinterpret_cast<Function>(symbol);
    return true;
}

Opened Open() {
    Opened opened;
    // Kept open for the rest of the run: the library is never unloaded.
    void* handle = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        // dlerror() clears the pending error as it reports it, so its answer is kept and not asked
        // for twice.
        const char* why = dlerror();
        opened.failure = std::string("the mail library could not be loaded (") +
                         (why != nullptr ? why : kLibraryName) + ")";
        return opened;
    }
    CurlLibrary& l = opened.library;
    std::string& f = opened.failure;
    CURLcode (*globalInit)(long) = nullptr;
    // The chain stops at the first missing function: the failure text names that one, and the
    // table's later pointers stay null.
    const bool complete =
        Resolve(handle, "curl_global_init", globalInit, f) &&
        Resolve(handle, "curl_easy_init", l.easy_init, f) &&
        Resolve(handle, "curl_easy_setopt", l.easy_setopt, f) &&
        Resolve(handle, "curl_easy_getinfo", l.easy_getinfo, f) &&
        Resolve(handle, "curl_easy_cleanup", l.easy_cleanup, f) &&
        Resolve(handle, "curl_easy_strerror", l.easy_strerror, f) &&
        Resolve(handle, "curl_slist_append", l.slist_append, f) &&
        Resolve(handle, "curl_slist_free_all", l.slist_free_all, f) &&
        Resolve(handle, "curl_multi_init", l.multi_init, f) &&
        Resolve(handle, "curl_multi_add_handle", l.multi_add_handle, f) &&
        Resolve(handle, "curl_multi_remove_handle", l.multi_remove_handle, f) &&
        Resolve(handle, "curl_multi_perform", l.multi_perform, f) &&
        Resolve(handle, "curl_multi_info_read", l.multi_info_read, f) &&
        Resolve(handle, "curl_multi_poll", l.multi_poll, f) &&
        Resolve(handle, "curl_multi_cleanup", l.multi_cleanup, f);
    if (!complete) {
        return opened;
    }
    // Once per process, before any transfer: the function-local static that holds the result
    // makes every other thread wait for it.
    if (globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        f = "the mail library could not initialise";
        return opened;
    }
    opened.ready = true;
    return opened;
}

const Opened& Library() {
    static const Opened opened = Open();
    return opened;
}

} // namespace

// The pointer leads into the static result and stays valid between calls; callers do not free it.
const CurlLibrary* Curl() {
    const Opened& opened = Library();
    return opened.ready ? &opened.library : nullptr;
}

std::string CurlLibraryFailure() {
    return Library().failure;
}
