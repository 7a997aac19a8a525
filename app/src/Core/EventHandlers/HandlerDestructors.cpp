// Each kind of handler leaves the bus as it goes: a component or recorder
// that is dropped before the bus (tests build and drop many) must not be
// reached by a later event.

#include "Core/EventHandlers/BranchEventHandler.hpp"
#include "Core/EventHandlers/ChangesStatsEventHandler.hpp"
#include "Core/EventHandlers/CommitsStatsEventHandler.hpp"
#include "Core/EventHandlers/EventHandler.hpp"
#include "Core/EventHandlers/FileEventHandler.hpp"
#include "Core/EventHandlers/LogFileEventHandler.hpp"
#include "Core/EventHandlers/RepositoryEventHandler.hpp"
#include "Core/EventHandlers/StringEventHandler.hpp"
#include "Core/EventBus.hpp"

BranchEventHandler::~BranchEventHandler() { EventBus::instance().unsubscribe(this); }
ChangesStatsEventHandler::~ChangesStatsEventHandler() { EventBus::instance().unsubscribe(this); }
CommitsStatsEventHandler::~CommitsStatsEventHandler() { EventBus::instance().unsubscribe(this); }
EventHandler::~EventHandler() { EventBus::instance().unsubscribe(this); }
FileEventHandler::~FileEventHandler() { EventBus::instance().unsubscribe(this); }
LogFileEventHandler::~LogFileEventHandler() { EventBus::instance().unsubscribe(this); }
RepositoryEventHandler::~RepositoryEventHandler() { EventBus::instance().unsubscribe(this); }
StringEventHandler::~StringEventHandler() { EventBus::instance().unsubscribe(this); }
