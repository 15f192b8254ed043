#pragma once
// Letting pending window, timer and socket events run.
namespace platform {

// Runs pending events once.
void DoEvents();

// Waits the given seconds while pumping events. The wait ends as soon as the
// clock reads more than the end time, or reads less than 3 seconds after
// midnight (so a pause that runs over midnight ends there). On the fake clock
// the time is advanced in small steps instead of waited for.
void Pause(double seconds);

}  // namespace platform
