/*
 * Sends an HTML message with a Cc recipient through the SMTP test server with libcurl, then looks
 * for it in the server's capture folder. The upload callback feeds the message to libcurl piece by
 * piece during the transfer. Once that succeeds, the test polls the folder for a file holding its
 * subject and checks the envelope, login, headers and body there.
 */
#include "support/TestServers.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

struct Upload {
    std::string data;
    size_t offset = 0;
};

// Copies at most the room libcurl offers and moves the offset on. A 250-byte message with room for
// 100 goes out as 100, 100 and 50; the next call returns 0, which tells libcurl that the data has
// ended.
size_t readUpload(char* buffer, size_t size, size_t count, void* user) {
    auto* up = static_cast<Upload*>(user);
    const size_t room = size * count;
    const size_t left = up->data.size() - up->offset;
    const size_t n = left < room ? left : room;
    std::copy_n(up->data.data() + up->offset, n, buffer);
    up->offset += n;
    return n;
}

// A file that is empty or cannot be opened gives an empty string, which never contains the
// subject, so the polling simply goes on.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

TEST(SmtpHarness, HtmlMessageWithCcIsCapturedWithHeaders) {
    testservers::SmtpServer smtp;
    std::string why;
    ASSERT_TRUE(testservers::loadSmtp(smtp, &why)) << "SMTP test server unavailable: " << why;

    // The process id tells this run's message from others in the capture folder.
    const std::string subject = "Harness schedule " + std::to_string(::getpid());
    Upload up;
    up.data = "From: Velquin <planner@clinic.test>\r\n"
              "To: Doctor <doctor@clinic.test>\r\n"
              "Cc: Resident <resident@clinic.test>\r\n"
              "Subject: " +
              subject +
              "\r\n"
              "MIME-Version: 1.0\r\n"
              "Content-Type: text/html; charset=UTF-8\r\n"
              "\r\n"
              "<html><body><p>Course 1 starts Monday.</p></body></html>\r\n";

    CURL* curl = curl_easy_init();
    ASSERT_NE(curl, nullptr);
    const std::string url = "smtp://" + smtp.host + ":" + std::to_string(smtp.port);
    curl_slist* rcpts = nullptr;
    rcpts = curl_slist_append(rcpts, "<doctor@clinic.test>");
    // Delivery follows this envelope list, not the message headers, so the Cc address must be
    // listed here too.
    rcpts = curl_slist_append(rcpts, "<resident@clinic.test>");
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_USERNAME, smtp.user.c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, smtp.password.c_str());
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, "<planner@clinic.test>");
    // libcurl keeps only the pointer to this list, so it must live until the transfer is over.
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, rcpts);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, readUpload);
    curl_easy_setopt(curl, CURLOPT_READDATA, &up);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 20L);
    const CURLcode rc = curl_easy_perform(curl);
    // Both are released before the result is asserted, because a failed assertion leaves the test
    // at once.
    curl_slist_free_all(rcpts);
    curl_easy_cleanup(curl);
    ASSERT_EQ(rc, CURLE_OK) << curl_easy_strerror(rc);

    // The server writes the message under a temporary name and renames it when complete.
    std::string found;
    // Up to 100 rounds with 50 ms pauses give the server about five seconds to deliver the file.
    for (int i = 0; i < 100 && found.empty(); ++i) {
        for (const auto& entry : fs::directory_iterator(smtp.captureDir)) {
            if (entry.path().filename().string().front() == '.')
                continue;
            const std::string text = slurp(entry.path());
            if (text.find(subject) != std::string::npos)
                found = text;
        }
        if (found.empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_FALSE(found.empty()) << "message not captured in " << smtp.captureDir;
    // The message as sent holds no X- lines, so finding them shows what the server itself recorded
    // about recipients and login.
    EXPECT_NE(found.find("X-Envelope-To: resident@clinic.test"), std::string::npos);
    EXPECT_NE(found.find("X-Envelope-To: doctor@clinic.test"), std::string::npos);
    EXPECT_NE(found.find("X-Authenticated: yes"), std::string::npos);
    EXPECT_NE(found.find("Cc: Resident <resident@clinic.test>"), std::string::npos);
    EXPECT_NE(found.find("Content-Type: text/html; charset=UTF-8"), std::string::npos);
    EXPECT_NE(found.find("<p>Course 1 starts Monday.</p>"), std::string::npos);
}
