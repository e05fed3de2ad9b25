#pragma once

#include <string>
#include <string_view>
#include <utility>

// A password of a settings record. Reading a settings file leaves it in the per-user secret
// store under its entry: the store (on a desktop, the session's secret service) is asked only
// when the password is first read, so start-up asks it nothing unless it logs in somewhere.
// Assigning a value replaces whatever the store holds for this record.
class SecretField {
public:
    SecretField() = default;
    SecretField(std::string value) : value_(std::move(value)) {}
    SecretField& operator=(std::string value) {
        value_ = std::move(value);
        entry_ = nullptr;
        return *this;
    }
    SecretField& operator=(const char* value) { return *this = std::string(value); }

    // The password is the one the secret store keeps under entry (a static name), none when
    // the store holds none.
    void FetchWhenRead(const char* entry) {
        value_.clear();
        entry_ = entry;
    }
    // True while the store has not been asked yet.
    bool Pending() const { return entry_ != nullptr; }

    // The password; the first read of a pending one asks the installed secret store.
    const std::string& Value() const;
    operator const std::string&() const { return Value(); }
    bool empty() const { return Value().empty(); }
    void clear() { *this = std::string(); }

    friend bool operator==(const SecretField& a, std::string_view b) { return a.Value() == b; }
    friend bool operator==(const SecretField& a, const SecretField& b) {
        return a.Value() == b.Value();
    }

private:
    mutable std::string value_;
    mutable const char* entry_ = nullptr;
};
