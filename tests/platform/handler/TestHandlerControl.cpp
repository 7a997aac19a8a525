// The control record the test handler library finds in this program.
#include "TestHandler.h"

TestHandlerControl* quillmereTestHandler = new TestHandlerControl;
