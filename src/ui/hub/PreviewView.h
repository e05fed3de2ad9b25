#pragma once

// What the refresh operations ask of the document preview window.
class PreviewView {
public:
    virtual ~PreviewView() = default;
    // Brings the document popup, the page popup and the page count up to date.
    virtual void Validate() = 0;
};
