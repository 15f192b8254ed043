#pragma once
// Whether the media back end can make a media player on this machine.

// Asked once, before the first media player is made, and kept: false where
// the media framework or the plugins that provide the elements of the back
// end's players are missing (there the back end's player crashes as it is
// made). A machine without them plays no music; sound effects do not need
// them.
bool MediaPlaybackPossible();
