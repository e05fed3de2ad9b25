#pragma once

// Installs the printing layer: the maker of gPrinterSetup (before the program-wide defaults
// run), the preview window's factory, and the page setup, print and find-window operations of
// the application's File menu. Start-up calls it once, after the shell services are installed.
void InstallPrinting();

// File > Page Setup and the preview's Page Setup button: the page setup dialog for
// gPrinterSetup, then the preview is refitted to the page and its pages recounted.
void ShowPageSetup();
