#include "Components/SideBar/CurrentRepositoryButton.hpp"

#include "AOS/SafeFormat.hpp"
#include "Core/EventBus.hpp"
#include "Core/Images.hpp"
#include "Core/RepositoryManagerCore.hpp"
#include "Core/Text.hpp"

namespace Components {

namespace {

constexpr int CurrentRepositoryLabel = 52;  // "Current Repository"
constexpr int RepositoryImage = 4;
constexpr const char* NoRepository = "---";

}  // namespace

CurrentRepositoryButton::CurrentRepositoryButton()
    : BigToggleButton(Text::Labels[CurrentRepositoryLabel], NoRepository, Images::Toolbar[RepositoryImage])
{
    EventBus::instance().subscribe(EventId::RepositoryNameChanged, static_cast<StringEventHandler*>(this));
}

void CurrentRepositoryButton::onStringEvent(int, const StringEventArgument& argument)
{
    // The monitor publishes the current repository's name, or an empty text
    // when there is none.
    setSubtitle(argument.text.empty() ? std::string(NoRepository)
                                      : literalText(RepositoryManagerCore::instance().getCurrent().name));
}

}  // namespace Components
