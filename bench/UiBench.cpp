// UI costs: the draw list and a touch's hit test over a screen of widgets, and the rich-text reader.
#include <benchmark/benchmark.h>

#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

using namespace engine;

namespace {

// A shop-like screen: `n` cells, each a button image with a label and an icon.
void BuildScreen(World& world, int64_t n) {
    GameObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    for (int64_t i = 0; i < n; ++i) {
        GameObject& cell = world.CreateObject("Cell", &canvas.transform());
        auto* rt = cell.AddComponent<RectTransform>();
        // Four columns 200 apart, centred on zero, and rows 120 apart starting at -800. Cell 5 is
        // column 1, row 1, at (-100, -680); 60 cells make 15 rows, the last at 880. The row relies
        // on i / 4 being an integer division before the cast.
        rt->anchoredPosition = {static_cast<float>(i % 4) * 200 - 300, static_cast<float>(i / 4) * 120 - 800};
        rt->sizeDelta = {180, 100};
        cell.AddComponent<Image>();
        cell.AddComponent<Button>();
        // Label and icon are children of the cell, so they are placed relative to it and need no
        // grid position of their own.
        GameObject& label = world.CreateObject("Label", &cell.transform());
        label.AddComponent<RectTransform>();
        label.AddComponent<Text>()->text = "<b>100</b>";
        GameObject& icon = world.CreateObject("Icon", &cell.transform());
        icon.AddComponent<RectTransform>()->sizeDelta = {40, 40};
        icon.AddComponent<Image>();
    }
}

void BM_UiDrawList(benchmark::State& state) {
    World world;
    BuildScreen(world, state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(UISystem::Of(world).DrawList());
    // Each cell contributes three graphics, its own image, the label and the icon, so 60 cells
    // count as 180 items.
    state.SetItemsProcessed(state.iterations() * state.range(0) * 3);
}
BENCHMARK(BM_UiDrawList)->Arg(60);

void BM_UiRaycast(benchmark::State& state) {
    World world;
    BuildScreen(world, state.range(0));
    // The same point is tested every time and no item count is set, so the reported time is for
    // one whole hit test.
    for (auto _ : state) benchmark::DoNotOptimize(UISystem::Of(world).Raycast({540, 300}));
}
BENCHMARK(BM_UiRaycast)->Arg(60);

void BM_RichTextParse(benchmark::State& state) {
    // Mixes nested tags, a size that differs from the base size of 32 passed in, a line break and
    // plain text between tags.
    const std::string text =
        "<color=#FFD700><b>Level 12</b></color> <size=40>Collect 10 \n Food</size> <i>now</i>";
    for (auto _ : state) benchmark::DoNotOptimize(ParseRichText(text, Color{}, 32));
}
BENCHMARK(BM_RichTextParse);

}  // namespace
