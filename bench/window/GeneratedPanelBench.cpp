// Building the generated parameter panel of the catalogue's effect with the most controls and
// placing it in a shown panel view, as the window does when that effect is chosen (counters:
// "controls", the number of controls made; "inputs", the effect's inputs).
#include "BenchWindow.h"
#include "CIFMain.h"
#include "CatalogKeys.h"
#include "GeneratedControlsBuilder.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>

namespace {

// Collects the identifiers of effects whose tag is 50. An entry without a member list stands as
// its own single member, and a member without a tag takes its entry's: under an entry tagged 50,
// an untagged member is listed, while one tagged 3 is not.
QStringList generatedPanelEffects(const CIFMain& engine)
{
    QStringList names;
    for (const QVariant& category : engine.CIFAllFilterDescriptors())
        for (const QVariant& item : category.toMap().value(CIFKey::filterList).toList()) {
            const QVariantMap entry = item.toMap();
            QVariantList members = entry.value(CIFKey::descList).toList();
            if (members.isEmpty())
                members << entry;
            for (const QVariant& member : members)
                if (member.toMap().value(CIFKey::tag, entry.value(CIFKey::tag)).toInt() == 50)
                    names << member.toMap().value(CIFKey::filterIdentifier).toString();
        }
    return names;
}

void BM_GeneratedPanel(benchmark::State& state)
{
    CIFMain engine;
    QString largest;
    std::size_t most = 0;
    QVariantMap colours;
    for (const QString& name : generatedPanelEffects(engine)) {
        const std::size_t count = CIFControlsForFilterName(engine, name, 300, QVariantMap(), colours).size();
        // Strictly greater, so on a tie the effect listed first is kept.
        if (count > most) {
            most = count;
            largest = name;
        }
    }
    QWidget view;
    view.resize(300, 800);
    view.show();
    QApplication::processEvents();
    for (auto _ : state) {
        // Empties what earlier calls may have left in the map, so each pass starts alike.
        colours.clear();
        std::vector<GeneratedControl> built = CIFControlsForFilterName(engine, largest, 300, QVariantMap(), colours);
        QRect bounds;
        for (const GeneratedControl& control : built)
            bounds = bounds.united(control.frame);
        std::vector<QWidget*> placed;
        // Qt stacks a newly parented child above its siblings, so walking backwards leaves the
        // first control built on top.
        for (auto it = built.rbegin(); it != built.rend(); ++it) {
            // The view becomes the owner through setParent, so `built` must give the widget up or
            // it would be deleted twice.
            QWidget* control = it->widget.release();
            control->setParent(&view);
            const QRect& frame = it->frame;
            // Turns frames measured from the bottom edge into Qt's top-down coordinates.
            // QRect::bottom() is y + height - 1, hence the + 1. With bounds from 0 to 120, a
            // control at y = 90, height 20, lands at 120 - 110 = 10.
            control->setGeometry(frame.x(), bounds.bottom() + 1 - (frame.y() + frame.height()), frame.width(),
                frame.height());
            control->show();
            placed.push_back(control);
        }
        // Keeps the event handling that placing the controls queues inside the timed part.
        QApplication::processEvents();
        state.PauseTiming();
        // Deleting a child also removes it from the view, so the next pass finds the panel empty;
        // the cost stays out of the timing.
        for (QWidget* control : placed)
            delete control;
        state.ResumeTiming();
    }
    state.SetLabel(largest.toStdString());
    state.counters["controls"] = double(most);
    // An effect for which the engine returns no key list counts as having 0 inputs.
    state.counters["inputs"] = double(engine.CIFQueryInputKeysForFilter(largest).value_or(QStringList()).size());
}

BENCHMARK(BM_GeneratedPanel)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return benchwindow::runBenchmarks(argc, argv);
}
