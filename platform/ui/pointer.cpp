/*
 * Finds the widget under a pixel and carries one press from Down through Move to Up. Hit testing
 * walks the cached drawing order backwards, so what is drawn last is hit first. Down offers the
 * press to the drag targets, and only when none takes it looks for a widget; what it stores in the
 * router's references decides what Move updates and what Up releases or clicks. SetScreen's size
 * must match the pixels passed in, since rectangles are computed from it.
 */
#include "platform/ui/pointer.h"

#include <algorithm>
#include <cstdint>
#include <memory>

namespace eng {

namespace {

// Lists a parent before its children, so children are drawn over it. An inactive object ends the
// walk there, leaving out its whole subtree.
void VisitWidgets(GameObject& go, std::vector<GameObject*>& out) {
    if (!go.activeInHierarchy()) return;
    if (go.GetComponent<RectLayout>() || go.GetComponent<Canvas>()) out.push_back(&go);
    for (Transform* child : go.transform().children()) VisitWidgets(child->gameObject(), out);
}

bool HasCanvasAbove(const GameObject& go) {
    for (const GameObject* p = go.parentObject(); p; p = p->parentObject())
        if (p->GetComponent<Canvas>()) return true;
    return false;
}

bool TakesHits(const GameObject& go) {
    if (const auto* image = go.GetComponent<Image>())
        if (image->enabled() && image->raycastTarget) return true;
    if (const auto* text = go.GetComponent<Text>())
        if (text->enabled()) return true;
    return false;
}

// An object without a RectLayout, such as a bare canvas, counts as covering the whole screen.
ScreenRect RectOf(const GameObject& go, float w, float h) {
    if (const auto* layout = go.GetComponent<RectLayout>()) return layout->ScreenRectangle(w, h);
    return {0, 0, w, h};
}

// Whether a press on `go` selects it: it carries something the player operates.
bool Selectable(const GameObject& go) {
    return go.GetComponent<Button>() || go.GetComponent<Slider>() || go.GetComponent<PointerEvents>();
}

void Select(Engine& engine, GameObject* go) {
    if (auto events = engine.FindObjectsOfType<EventSystem>(); !events.empty()) events.front()->SetSelectedGameObject(go);
}

// The search starts at the object itself, then climbs; null when nothing up to the root has a T.
template <class T>
T* InParents(GameObject* go) {
    for (; go; go = go->parentObject())
        if (T* t = go->GetComponent<T>()) return t;
    return nullptr;
}

void SetSlider(Slider& slider, float x, float w, float h) {
    ScreenRect r = RectOf(slider.gameObject(), w, h);
    if (r.width <= 0) return;
    // Clamping holds the slider at its end when the pointer is dragged past it. For values 0 to 10
    // on a bar from x = 100, 200 wide, a pointer at 150 gives 0.25 and so 2.5.
    float f = std::clamp((x - r.x) / r.width, 0.0f, 1.0f);
    slider.SetValue(slider.minValue() + (slider.maxValue() - slider.minValue()) * f);
}

// The drawing order as last worked out, kept in the engine: it holds while the engine's
// tree is unchanged and every canvas keeps its sorting order.
class WidgetOrderCache {
public:
    std::uint64_t structure = 0;
    std::uint64_t sorting = 0;
    bool valid = false;
    std::vector<GameObject*> order;
};

// Folds each canvas's sorting order and handle index into one number, in visiting order, so the
// cache can notice a new sorting order without rebuilding the list. A single canvas with order 2
// and index 5 gives 2 * 31 + 5 = 67.
std::uint64_t SortingSignature(Engine& engine) {
    std::uint64_t s = 0;
    engine.ForEachObjectOfType<Canvas>([&s](Canvas& c) {
        s = s * 1000003u + static_cast<std::uint64_t>(static_cast<std::int64_t>(c.sortingOrder)) * 31u + c.handle().index;
    });
    return s;
}

}  // namespace

const std::vector<GameObject*>& WidgetDrawOrder(Engine& engine) {
    auto* cache = engine.Find<WidgetOrderCache>();
    if (!cache) cache = &engine.Add(std::make_unique<WidgetOrderCache>());
    const std::uint64_t sorting = SortingSignature(engine);
    if (cache->valid && cache->structure == engine.structureVersion() && cache->sorting == sorting)
        return cache->order;
    std::vector<Canvas*> roots;
    engine.ForEachObjectOfType<Canvas>([&roots](Canvas& c) {
        // A canvas below another is no root: the walk from the outer one reaches it, and starting
        // here too would list its widgets twice.
        if (c.enabled() && !HasCanvasAbove(c.gameObject())) roots.push_back(&c);
    });
    // The sort must be stable, so canvases with equal sortingOrder stay in the order they were
    // visited.
    std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    cache->order.clear();
    for (Canvas* c : roots) VisitWidgets(c->gameObject(), cache->order);
    cache->structure = engine.structureVersion();
    cache->sorting = sorting;
    cache->valid = true;
    return cache->order;
}

GameObject* WidgetAt(Engine& engine, float x, float y, float screenWidth, float screenHeight) {
    const auto& order = WidgetDrawOrder(engine);
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if (TakesHits(**it) && RectOf(**it, screenWidth, screenHeight).Contains(x, y)) return *it;
    return nullptr;
}

bool PointerRouter::Down(Engine& engine, float x, float y) {
    held_ = nullptr;
    slider_ = nullptr;
    dragged_ = nullptr;
    DragTarget* grabbed = nullptr;
    engine.ForEachObjectOfType<DragTarget>([&](DragTarget& t) {
        // Testing grabbed first matters: TakeHold already changes the target that accepts, so no
        // further target may be asked once one has.
        if (!grabbed && t.enabled() && t.TakeHold(x, y, width_, height_)) grabbed = &t;
    });
    if (grabbed) {
        dragged_ = Ref<DragTarget>(grabbed);
        // Clears any earlier widget, so Up cannot click it after this drag.
        pressed_ = nullptr;
        // Selected while held, so the cameras do not take the drag as a look-around.
        Select(engine, &grabbed->gameObject());
        return true;
    }
    GameObject* hit = WidgetAt(engine, x, y, width_, height_);
    // Climbs from the object hit to the nearest one the player operates: a press on a label inside
    // a button goes to the button.
    GameObject* target = hit;
    while (target && !Selectable(*target)) target = target->parentObject();
    Select(engine, target);
    pressed_ = Ref<GameObject>(target);
    // A plain panel with nothing to operate still takes the press, so it does not fall through to
    // the game world.
    if (!target) return hit != nullptr;
    // Held only if Press() accepts, so Up releases nothing that was not pressed.
    if (auto* p = target->GetComponent<PointerEvents>(); p && p->Press()) held_ = Ref<PointerEvents>(p);
    if (auto* s = target->GetComponent<Slider>(); s && s->interactable && s->isActiveAndEnabled()) {
        slider_ = Ref<Slider>(s);
        // The slider jumps to the pointer at once, before any move.
        SetSlider(*s, x, width_, height_);
    }
    return true;
}

void PointerRouter::Move(Engine& /*engine*/, float x, float y) {
    if (DragTarget* d = dragged_.get()) d->Follow(x, y, width_, height_);
    if (Slider* s = slider_.get(); s && s->interactable && s->isActiveAndEnabled()) SetSlider(*s, x, width_, height_);
}

bool PointerRouter::Up(Engine& engine, float x, float y) {
    if (DragTarget* d = dragged_.get()) {
        d->LetGo();
        Select(engine, nullptr);
    }
    // Must be read before the references are cleared below.
    bool had = pressed_ || dragged_;
    dragged_ = nullptr;
    // The held widget is released wherever the pointer is lifted, and before any click runs.
    if (PointerEvents* p = held_.get()) p->Release();
    if (GameObject* pressed = pressed_.get()) {
        // Looks up the widget again at the release point; sliding off the button before lifting
        // therefore gives no click.
        GameObject* hit = WidgetAt(engine, x, y, width_, height_);
        // A click needs the release over the same button the press went to.
        if (Button* over = InParents<Button>(hit); over && &over->gameObject() == pressed) over->Click();
    }
    pressed_ = nullptr;
    held_ = nullptr;
    slider_ = nullptr;
    return had;
}

}  // namespace eng
