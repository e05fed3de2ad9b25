#pragma once

#include <curl/curl.h>

#include <string>

// The library of the mail client and of the update check, opened when the first message goes
// out or the first check runs rather than with the program: libcurl and the many libraries it
// depends on are not loaded at start-up. The functions are those of libcurl, called with the
// same arguments.
struct CurlLibrary {
    CURL* (*easy_init)();
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...);
    CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...);
    void (*easy_cleanup)(CURL*);
    const char* (*easy_strerror)(CURLcode);
    curl_slist* (*slist_append)(curl_slist*, const char*);
    void (*slist_free_all)(curl_slist*);
    CURLM* (*multi_init)();
    CURLMcode (*multi_add_handle)(CURLM*, CURL*);
    CURLMcode (*multi_remove_handle)(CURLM*, CURL*);
    CURLMcode (*multi_perform)(CURLM*, int*);
    CURLMsg* (*multi_info_read)(CURLM*, int*);
    CURLMcode (*multi_poll)(CURLM*, curl_waitfd[], unsigned int, int, int*);
    CURLMcode (*multi_cleanup)(CURLM*);
};

// The library, opened and initialised (curl_global_init) by the first call of the process, from
// whichever thread; nullptr when it cannot be opened, lacks a function or does not initialise,
// with the reason in CurlLibraryFailure().
const CurlLibrary* Curl();
std::string CurlLibraryFailure();
