#include "app/render/fault_view.h"

#include <algorithm>
#include <string>

#include "platform/services/prefs.h"

namespace app::desktop {

namespace {

constexpr std::size_t kMostLines = 6;  // faults listed; the rest are counted

WidgetShape Shape(WidgetShape::Kind kind, eng::ScreenRect r, eng::Color color) {
    WidgetShape s;
    s.kind = kind;
    s.rect = r;
    s.color = color;
    return s;
}

WidgetShape Line(eng::ScreenRect r, std::string text, eng::Color color, float size,
                 eng::TextAnchor alignment = eng::TextAnchor::MiddleLeft) {
    WidgetShape s = Shape(WidgetShape::Kind::Text, r, color);
    s.text = std::move(text);
    s.fontSize = size;
    s.alignment = alignment;
    return s;
}

}  // namespace

std::optional<Notice> SceneFaultNotice(const eng::Engine& engine) {
    const auto& fault = engine.sceneFault();
    if (!fault) return std::nullopt;
    return Notice{"\"" + fault->scene + "\" could not be opened", fault->lines,
                  "The game stays where it was.  OK (Enter)"};
}

std::optional<Notice> ResetProgressNotice(const eng::Engine& engine) {
    auto* store = dynamic_cast<const eng::SqlitePrefsStore*>(engine.Find<eng::PrefsStore>());
    if (!store || store->setAsidePath().empty()) return std::nullopt;
    return Notice{"Your saved progress could not be read",
                  {"The game starts with fresh progress.",
                   "The old file was kept as " + store->setAsidePath().string()},
                  "OK (Enter)"};
}

bool SceneFaultUp(const eng::Engine& engine) { return engine.sceneFault().has_value(); }

std::vector<WidgetShape> CollectSceneFault(const eng::Engine& engine, float w, float h) {
    auto notice = SceneFaultNotice(engine);
    return notice ? CollectNotice(*notice, w, h) : std::vector<WidgetShape>{};
}

std::vector<WidgetShape> CollectNotice(const Notice& notice, float w, float h) {
    std::vector<WidgetShape> out;
    const float unit = std::max(12.0f, 20.0f * h / 720.0f);
    out.push_back(Shape(WidgetShape::Kind::Rect, {0, 0, w, h}, {0, 0, 0, 0.55f}));
    const std::size_t shown = std::min(notice.lines.size(), kMostLines);
    const float rows = 4.0f + static_cast<float>(shown) + (notice.lines.size() > shown ? 1.0f : 0.0f);
    eng::ScreenRect box{w * 0.08f, 0, w * 0.84f, unit * 1.6f * rows};
    box.y = (h - box.height) * 0.5f;
    out.push_back(Shape(WidgetShape::Kind::RoundRect, box, {0.16f, 0.1f, 0.08f, 0.96f}));
    const float x = box.x + unit, width = box.width - 2 * unit, row = unit * 1.6f;
    float y = box.y + unit * 0.5f;
    out.push_back(Line({x, y, width, row}, notice.title, {1, 0.75f, 0.3f, 1}, unit * 1.2f));
    y += row * 1.3f;
    for (std::size_t i = 0; i < shown; ++i, y += row)
        out.push_back(Line({x, y, width, row}, notice.lines[i], {1, 1, 1, 1}, unit * 0.75f));
    if (notice.lines.size() > shown) {
        out.push_back(Line({x, y, width, row}, "... and " + std::to_string(notice.lines.size() - shown) + " more",
                           {0.8f, 0.8f, 0.8f, 1}, unit * 0.75f));
        y += row;
    }
    out.push_back(Line({x, y + row * 0.3f, width, row}, notice.footer, {0.7f, 1, 0.6f, 1}, unit,
                       eng::TextAnchor::MiddleCenter));
    return out;
}

}  // namespace app::desktop
