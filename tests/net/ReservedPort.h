// A port of the loopback for a test's program to listen on, that no other test holds meanwhile.
#pragma once

namespace directplay {

// A free port below the range the system hands out for outgoing connections, claimed for the life
// of the calling process by a lock on a file of its own under the temporary folder: two tests run
// at once (of this checkout's suite or another's) never get the same port, and no connection made
// meanwhile takes it between the test's look at it and the program's listen. Each call gives
// another port; 0 when none is free.
int ReservedPort();

} // namespace directplay
