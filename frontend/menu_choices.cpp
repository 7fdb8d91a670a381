/*
 * Each late update reads the state behind a choice afresh and repaints the option's frame and
 * label from it, so nothing has to tell a mark that the choice has moved.
 */
#include "frontend/menu_choices.h"

#include "frontend/main_menu.h"
#include "platform/data/registry.h"
#include "platform/services/application.h"
#include "platform/ui/widgets.h"

namespace game {

bool ChoiceMark::Chosen() const {
    // The first source that is set decides: with qualityLevel 0 the colours of text and image are
    // ignored, and with -1 the text goes before the image.
    if (qualityLevel >= 0) return eng::QualitySettings::GetQualityLevel() == qualityLevel;
    if (text) return text->color == MainMenu_SettingsScreen::kSelected;
    if (image) return image->color == MainMenu_SettingsScreen::kSelected;
    return false;
}

void ChoiceMark::LateUpdate() {
    const bool chosen = Chosen();
    if (frame && frame->activeSelf() != chosen) frame->SetActive(chosen);
    if (label) label->color = chosen ? MainMenu_SettingsScreen::kSelected : MainMenu_SettingsScreen::kNotSelected;
}

void RegisterMenuChoicesTypes(eng::TypeRegistry& registry) {
    registry.Register<ChoiceMark>("ChoiceMark")
        .Field("qualityLevel", &ChoiceMark::qualityLevel)
        .Field("text", &ChoiceMark::text)
        .Field("image", &ChoiceMark::image)
        .Field("frame", &ChoiceMark::frame)
        .Field("label", &ChoiceMark::label);
}

}  // namespace game
