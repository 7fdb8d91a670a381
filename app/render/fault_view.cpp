/*
 * Turns a few words of trouble into a flat list of widget shapes, pushed from back to front. Two
 * functions read the engine's state and give a Notice or nothing; CollectNotice lays a Notice out
 * as a full-screen panel, and CollectSaveProblem puts a plain string in a strip at the top.
 * Nothing is kept between calls, so each layout is worked out again from the screen's size. Sizes
 * come from one unit, and text is wrapped by an estimated letter width, not a measured one.
 */
#include "app/render/fault_view.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/services/prefs.h"

namespace app::render {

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

// Words of `text` in lines of at most `columns` letters (a word longer than a line has a line
// of its own).
std::vector<std::string> Wrap(const std::string& text, std::size_t columns) {
    std::vector<std::string> lines;
    std::string line, word;
    // Ends the word being read: it joins the line if it fits with its space, otherwise the line is
    // closed first. With 10 columns, "hello world" needs 5 + 1 + 5 = 11 and becomes two lines. An
    // empty word, from two spaces in a row, adds nothing.
    auto flush = [&] {
        if (word.empty()) return;
        if (!line.empty() && line.size() + 1 + word.size() > columns) {
            lines.push_back(line);
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        word.clear();
    };
    for (char c : text) {
        if (c == ' ')
            flush();
        else
            word += c;
    }
    // The last word has no space after it, so it is ended here. Empty text leaves no line at all.
    flush();
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// The size the notices' letters are worked out from: a line of a phone held upright reads
// as well as one on a desktop.
float UnitFor(float w, float h) { return std::clamp(20.0f * std::min(w / 700.0f, h / 720.0f), 16.0f, 30.0f); }

// Takes a letter as 0.56 of its size: 560 wide at size 20 gives 560 / 11.2 = 50 columns. At least
// 8, however narrow the box.
std::size_t ColumnsFor(float width, float size) {
    return static_cast<std::size_t>(std::max(8.0f, width / (size * 0.56f)));
}

// The game's panel: its frame picture in the menus' green, with a shadow under it.
void Plate(std::vector<WidgetShape>& out, eng::ScreenRect box, eng::Color colour, float rounding) {
    WidgetShape shadow = Shape(WidgetShape::Kind::Shadow, {box.x, box.y + rounding * 0.3f, box.width, box.height},
                               {0, 0, 0, 0.45f});
    shadow.rounding = rounding;
    out.push_back(shadow);
    WidgetShape plate = Shape(WidgetShape::Kind::RoundRect, box, colour);
    plate.rounding = rounding;
    plate.picture = "panel";
    out.push_back(plate);
}

}  // namespace

std::optional<Notice> SceneFaultNotice(const eng::Engine& engine) {
    const auto& fault = engine.sceneFault();
    if (!fault) return std::nullopt;
    return Notice{"\"" + fault->scene + "\" could not be opened", fault->lines,
                  "The game stays where it was.  OK (Enter)"};
}

std::optional<Notice> ResetProgressNotice(const eng::Engine& engine) {
    // Null when there is no store and also when it is of another kind; either way there is no
    // notice.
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
    const float unit = UnitFor(w, h);
    // Opaque: the notice is what the player reads now, the game waits behind it.
    out.push_back(Shape(WidgetShape::Kind::Rect, {0, 0, w, h}, {0.06f, 0.12f, 0.06f, 1}));
    // On 1280 x 720 the unit is 20 and the box is 70% of the width, 896. On 400 x 800 the unit is
    // held at 16, 40 units would be 640, and the 92% limit gives 368.
    const float boxWidth = std::min(w * 0.92f, std::max(w * 0.7f, unit * 40));
    const float inner = boxWidth - 2 * unit, row = unit * 1.5f, text = unit * 0.85f;
    std::vector<std::string> title = Wrap(notice.title, ColumnsFor(inner, unit * 1.25f));
    std::vector<std::string> body;
    // The limit counts the notice's lines before wrapping, so six long ones may fill more than six
    // rows. Eight lines give six and "... and 2 more".
    const std::size_t shown = std::min(notice.lines.size(), kMostLines);
    for (std::size_t i = 0; i < shown; ++i)
        for (std::string& line : Wrap(notice.lines[i], ColumnsFor(inner, text))) body.push_back(std::move(line));
    if (notice.lines.size() > shown) body.push_back("... and " + std::to_string(notice.lines.size() - shown) + " more");
    std::vector<std::string> footer = Wrap(notice.footer, ColumnsFor(inner, text));
    // At the smallest unit 2.4 * 16 is only 38.4, so the floor of 44 takes over.
    const float button = std::max(44.0f, unit * 2.4f);
    // Added up first so that the box can be centred. The pen y below takes the same steps, so a
    // change to one needs the same change in the other. With a unit of 20 and one row each of
    // title, body and footer: 20 + 36 + 10 + 60 + 20 + 48 + 20 = 214.
    const float height = unit + row * 1.2f * static_cast<float>(title.size()) + unit * 0.5f +
                         row * static_cast<float>(body.size() + footer.size()) + unit + button + unit;
    // A panel taller than the screen starts at the top edge, which keeps the title in view.
    eng::ScreenRect box{(w - boxWidth) * 0.5f, std::max(0.0f, (h - height) * 0.5f), boxWidth, height};
    Plate(out, box, {0.16f, 0.36f, 0.14f, 1}, unit * 1.2f);
    const float x = box.x + unit;
    float y = box.y + unit;
    for (const std::string& line : title) {
        out.push_back(Line({x, y, inner, row * 1.2f}, line, {1, 0.85f, 0.25f, 1}, unit * 1.25f,
                           eng::TextAnchor::MiddleCenter));
        y += row * 1.2f;
    }
    y += unit * 0.5f;
    for (const std::string& line : body) {
        out.push_back(Line({x, y, inner, row}, line, {1, 1, 1, 1}, text));
        y += row;
    }
    for (const std::string& line : footer) {
        out.push_back(Line({x, y, inner, row}, line, {0.8f, 1, 0.7f, 1}, text, eng::TextAnchor::MiddleCenter));
        y += row;
    }
    // The way back: the button every click, Enter, Space or Esc presses.
    y += unit;
    const float buttonWidth = std::min(inner, std::max(unit * 8, 120.0f));
    WidgetShape ok = Shape(WidgetShape::Kind::RoundRect, {box.x + (box.width - buttonWidth) * 0.5f, y, buttonWidth, button},
                           {0.3f, 0.6f, 0.25f, 1});
    ok.rounding = button * 0.3f;
    ok.raised = true;
    out.push_back(ok);
    // Shares the button's rectangle and is pushed after it, so the word is centred on top.
    out.push_back(Line(ok.rect, "OK", {1, 1, 1, 1}, unit * 1.1f, eng::TextAnchor::MiddleCenter));
    return out;
}

std::vector<WidgetShape> CollectSaveProblem(const std::string& problem, float w, float h) {
    std::vector<WidgetShape> out;
    if (problem.empty()) return out;
    const float unit = UnitFor(w, h), text = unit * 0.8f, row = unit * 1.4f;
    const float width = std::min(w * 0.94f, std::max(w * 0.6f, unit * 36));
    std::vector<std::string> lines = Wrap(problem, ColumnsFor(width - 2 * unit, text));
    for (std::string& more : Wrap("What you play is kept and saved as soon as it can be.", ColumnsFor(width - 2 * unit, text)))
        lines.push_back(std::move(more));
    // The extra unit is half a unit of margin above the rows and half below.
    eng::ScreenRect box{(w - width) * 0.5f, unit * 0.4f, width, unit + row * static_cast<float>(lines.size())};
    Plate(out, box, {0.62f, 0.2f, 0.12f, 1}, unit * 0.8f);
    float y = box.y + unit * 0.5f;
    // Only the first row is yellow; if the problem wraps, its other rows are white like the
    // sentence after it.
    for (std::size_t i = 0; i < lines.size(); ++i, y += row)
        out.push_back(Line({box.x + unit, y, width - 2 * unit, row}, lines[i], i == 0 ? eng::Color{1, 0.9f, 0.5f, 1}
                                                                                      : eng::Color{1, 1, 1, 1},
                           text, eng::TextAnchor::MiddleCenter));
    return out;
}

}  // namespace app::render
