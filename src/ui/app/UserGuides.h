#pragma once

// Opens "Index.htm" of the "VelquinUserGuide" folder of the data folder in the web browser; when
// it is missing, says so and shows the read-me window instead.
void ShowLocalUserGuide();
// Opens the user guide on the maker's web server in the web browser.
void ShowOnlineGuide();
