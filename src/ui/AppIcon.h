#pragma once

// Gives every window of the program its icon, once. The start-up sets it
// after the first frame is on screen: the window system gets the icon
// rendered at several sizes, which costs a few milliseconds. A dialog that
// comes before sets it first.
void SetApplicationIcon();
