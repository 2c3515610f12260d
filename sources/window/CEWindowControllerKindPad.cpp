// The kind pad above the effect lists (filters, compositions, generators) and the switch
// between the window's two sides that it drives. Every change of kind goes through the pad,
// which tells the controller before and after; the side switch runs only when the side
// shown changes.
#include "CEWindowController.h"

#include "CEFiltersTableView.h"
#include "CWizardTypeTableView.h"
#include "GeneratorListModel.h"
#include "ui_Document.h"

#include "CEDocument.h"
#include "CIFMain.h"
#include "IImageEditorView.h"

#include <QBoxLayout>
#include <QSignalBlocker>
#include <QSlider>
#include <QTabWidget>
#include <QToolButton>

#include <cmath>

namespace {

const QString filtersSide = QStringLiteral("filters");
const QString generatorsSide = QStringLiteral("generators");

// The frame sliders count hundredths of the magnification.
constexpr double magnifySliderScale = 100.0;

} // namespace

void CEWindowController::installKindPad()
{
    if (padView_)
        return;
    padView_ = new CEFiltersPadView(ui_->padView);
    padView_->setObjectName(QStringLiteral("filtersPadView"));
    padView_->setFixedSize(padView_->sizeHint());
    // The pad takes the place of the row of kind buttons; the row stays hidden, it no longer
    // chooses anything (the compositions button's visibility still says whether the system
    // has compositions).
    ui_->filtersGeneratorsButtons->hide();
    if (auto* row = qobject_cast<QBoxLayout*>(ui_->padView->layout()))
        row->addWidget(padView_, 0, Qt::AlignCenter);
    padView_->setDelegate(this);
}

// --- Menu actions and the window's own switches

void CEWindowController::showFilters()
{
    if (padView_)
        padView_->setSelectedPadItemIndex(photoEffectFilters);
}

void CEWindowController::showQuartzCompositions()
{
    if (padView_)
        padView_->setSelectedPadItemIndex(photoEffectQuartzCompositions);
}

void CEWindowController::showGenerators()
{
    if (padView_)
        padView_->setSelectedPadItemIndex(photoEffectGenerators);
}

void CEWindowController::includeFilters()
{
    if (!document_)
        return;
    {
        const QSignalBlocker segment(ui_->windowTabFiltersSegment);
        ui_->windowTabFiltersSegment->setChecked(true);
    }
    // The pad shows the filters side itself, once the effect kind is set.
    showFilters();
}

void CEWindowController::includeGenerators()
{
    if (!document_)
        return;
    {
        const QSignalBlocker segment(ui_->windowTabGeneratorsSegment);
        ui_->windowTabGeneratorsSegment->setChecked(true);
    }
    showGenerators();
}

// --- The pad's delegate

void CEWindowController::filtersPadViewWillSelectItem(CEFiltersPadView* pad)
{
    hideFilterControls();
    // The item still shown is the one being left.
    if (pad->selectedPadItemInex() == photoEffectFilters)
        ui_->tableView->saveStateWithName(filterStateName);
    else if (pad->selectedPadItemInex() == photoEffectQuartzCompositions)
        ui_->tableView->saveStateWithName(quartzStateName);
}

void CEWindowController::filtersPadViewDidSelectItem(CEFiltersPadView* pad)
{
    if (!document_)
        return;
    CIFFilterName_.clear();
    document_->setFilterImage(nullptr);
    document_->setQuartzComposition(nullptr);
    const qint64 item = pad->selectedPadItemInex();
    CWizardTypeTableView* outline = ui_->tableView;
    if (item == photoEffectFilters || item == photoEffectQuartzCompositions) {
        photoEffectType_ = static_cast<int>(item);
        generatorModel_->setKind(photoEffectType_);
        showSide(filtersSide);
        const bool compositions = item == photoEffectQuartzCompositions;
        if (compositions && pictureView_)
            pictureView_->setTouched(false);
        reloadOutline(compositions ? 1 : 0);
        if (compositions && outline->rowOfIndex(outline->selectedIndex()) == 0) {
            // Row 0 is a category: the first composition is chosen instead.
            outline->setDelegate(nullptr);
            outline->selectIndex(outline->indexOfRow(1));
            outline->setDelegate(this);
        }
        if (compositions)
            editMode_ = 1;
        document_->setFilterImage(nullptr);
        if (pictureView_)
            pictureView_->setOutputImage(compositions ? document_->image() : PicturePtr());
        document_->activateFiltersHeader();
        outlineViewSelectionDidChange(outline);
    } else if (item == photoEffectGenerators) {
        photoEffectType_ = photoEffectGenerators;
        generatorModel_->setKind(photoEffectType_);
        showSide(generatorsSide);
        tableViewSelectionDidChange(ui_->GLIFTableView);
        document_->activateGeneratorHeader_save(true);
    }
    ui_->applyButton->setEnabled(outline->selectedIndex().isValid());
    if (bFitPage_)
        adobtZoomToFit();
    magnifyFactorSliderActualize();
    ui_->filtersTabView->update();
    applyCurrentFilter();
    refreshMainPicture();
}

void CEWindowController::magnifyFactorSliderActualize()
{
    const double factor = static_cast<float>(borderMagnifyFactor());
    for (QSlider* slider :
        { ui_->borderMagnifySlider1, ui_->borderMagnifySlider2, ui_->borderMagnifySlider4 }) {
        if (!slider || !std::isfinite(factor))
            continue;
        const QSignalBlocker quiet(slider);
        slider->setValue(static_cast<int>(std::lround(factor * magnifySliderScale)));
    }
}

// --- The side switch

void CEWindowController::showSide(const QString& identifier)
{
    if (selectedIdentifier(ui_->filtersTabView) == identifier)
        return;
    sideWillChange(identifier);
    selectTabWithIdentifier(ui_->filtersTabView, identifier);
    sideDidChange(identifier);
}

void CEWindowController::sideWillChange(const QString& identifier)
{
    if (identifier == generatorsSide) {
        // Whether the filters side leaves unsaved work behind decides the way back.
        isChangedFilterImage_ = document_->isDocumentEdited();
        CIFPlugInInstance_->CIFSetEffectsSet(1);
    } else {
        CIFPlugInInstance_->CIFSetEffectsSet(0);
    }
    CIFAttributes_.reset();
    updateControls();
}

void CEWindowController::sideDidChange(const QString& identifier)
{
    if (identifier == generatorsSide)
        switchToGenerators();
    else
        switchToFilters();
}
