#pragma once

// Background work (decoding, drawing PDF pages, unpacking ahead) runs below
// the window's thread, so that with every core busy the window still
// answers at once and the pages follow as the cores allow.

// How far below: on Linux, where each thread has a nice value of its own,
// this much above the window thread's (at most 19); on Windows, a priority
// below normal. A little: the window needs only its share of a core, and
// with every core busy a thread at +10 gets a tenth of one, so a page in
// view stays a stand-in for seconds.
constexpr int kBackgroundNice = 2;

// Puts the calling thread below the window's thread: that of this process,
// or, from a helper program, that of the process windowProcess (its first
// thread). A thread already lower stays. False when the system refused.
bool RunBelowTheWindow(long windowProcess = 0);
// The calling thread's nice value (0 where threads have none).
int ThreadNiceness();
// The nice value a thread below the window's thread of process has.
int BackgroundNiceness(long process = 0);
