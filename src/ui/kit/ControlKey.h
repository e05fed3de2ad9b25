#pragma once

#include <functional>

// Whether Control is held at the moment of an arrow's click, queried from the keyboard rather
// than taken from the event, for every window whose arrows take a larger step with Control.
bool ControlKeyHeld();
// Replaces the keyboard query (tests); an empty probe restores it.
void SetControlKeyProbe(std::function<bool()> probe);
