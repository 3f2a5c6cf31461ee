#pragma once
// How many C++ exceptions this process has thrown so far, caught or not.
// The browser build aborts on any throw, even one its own code would catch,
// so code shared with it must not throw at all; a test compares the count
// before and after the code it runs.

namespace TestSupport {

long ThrowsSoFar();

}  // namespace TestSupport
