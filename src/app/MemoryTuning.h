#pragma once

// Keeps freed heap memory in the process instead of handing it back at once:
// on these machines touching fresh pages costs more than listing a folder or
// decoding a page, and the viewer frees and refills the same amounts
// (folder listings, image buffers) over and over.
void TuneAllocator();
