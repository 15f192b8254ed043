#pragma once
// Joins every subsystem to core: their server words into the one dispatch
// table and their menu items into the menu window. Start-up calls it once,
// before the first window or line; the tests, benchmarks, fuzz targets and
// tools that run the client's code call it the same way. Calling it again
// changes nothing.
void JoinSubsystems();
