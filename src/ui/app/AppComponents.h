#pragma once

// Installs the windows and shell services that make up the program: the factory of every
// single-instance window (the stand-in plan window while the build has no plan window) and the
// read-me, update, user-guide and printing operations. Each subsystem that adds a window or a
// service adds its line here.
void InstallAppComponents();
