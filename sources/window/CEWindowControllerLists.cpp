// The effect lists: what choosing a row does, how category rows open and close, and when
// the outline's state is saved.
#include "CEWindowController.h"

#include "CEFiltersTableView.h"
#include "CWizardTypeTableView.h"
#include "EffectOutlineModel.h"
#include "GeneratorListModel.h"
#include "ui_Document.h"

#include "CEDocument.h"
#include "CIFMain.h"
#include "CatalogKeys.h"
#include "IImageEditorView.h"
#include "OutlineAdditions.h"

#include "documents/Document.h"
#include "foundation/Random.h"
#include "foundation/UndoManager.h"

CWizardTypeTableView* CEWindowController::tableView() const
{
    return ui_->tableView;
}

CEFiltersTableView* CEWindowController::GLIFTableView() const
{
    return ui_->GLIFTableView;
}

// --- The effect outline

bool CEWindowController::outlineViewShouldSelectItem(CWizardTypeTableView* outline, const QString& item)
{
    if (photoEffectType_ == photoEffectGenerators)
        return !compositions_.allQuartzCategories.contains(item);
    // The crop row can be chosen even if the model counts it as a category. Accepting a row clears
    // the mouse flag, so that it cannot toggle a category later.
    if (item == EffectOutlineModel::cropItem || !outlineModel_->isFilterCategory(item)) {
        selectByMouse_ = false;
        return true;
    }
    // A category row is never selected; the click that reaches it opens or closes it. The
    // flag is cleared at once, so every further question about the same click answers no
    // without toggling again.
    if (selectByMouse_) {
        selectByMouse_ = false;
        const QModelIndex index = outlineModel_->indexOfItem(item);
        if (outline->isExpanded(index))
            outline->collapse(index);
        else
            outline->expand(index);
    }
    return false;
}

// Turns the selected row into the current effect. For compositions, a row without a record only
// clears the group name, and the outline's state is saved once a composition has been taken on.
// For filters the state is saved each time.
void CEWindowController::outlineViewSelectionDidChange(CWizardTypeTableView* outline)
{
    if (outline != ui_->tableView)
        return;
    const QModelIndex selected = outline->selectedIndex();
    const QString item = outlineModel_->itemOf(selected);
    if (photoEffectType_ == photoEffectQuartzCompositions) {
        CIFGroupName_.clear();
        if (const QuartzCompositionRecord* record = compositions_.recordWithID(item)) {
            if (record->composition && selectQuartzComposition(record))
                outline->saveStateWithName(quartzStateName);
        }
    } else {
        // selectFilterWithIdentifier keeps the old name when it is given an empty one, so the name
        // has to be cleared here.
        if (item.isEmpty())
            CIFFilterName_.clear();
        if (!outlineModel_->isFilterCategory(item)) {
            const std::optional<QVariantList> group
                = item.isEmpty() ? std::nullopt : CIFPlugInInstance_->CIFFiltersDescriptorForGroup(item);
            // A row can stand for a whole group. The effect that runs is then the member chosen
            // last, as recorded by changeFilterFromPopUpControl, or the first member if none is
            // recorded. A row without members is an effect of its own.
            if (group && !group->isEmpty()) {
                CIFGroupName_ = item;
                QString member
                    = globaLastEditedFilterParams_.value(item).toMap().value(groupFilterNameKey).toString();
                if (member.isEmpty())
                    member = group->first().toMap().value(CIFKey::filterIdentifier).toString();
                selectFilterWithIdentifier(member, item);
            } else {
                CIFGroupName_.clear();
                selectFilterWithIdentifier(item);
            }
        }
        outline->saveStateWithName(filterStateName);
    }
    setBordersFocus(false);
    refreshMainPicture();
}

// Opening a category can bring the row of the current effect back into the list. If nothing is
// selected, that row is selected again without running the effect, and the scroll position is put
// back.
void CEWindowController::outlineViewItemDidExpand(CWizardTypeTableView* outline, const QString&)
{
    if (outline != ui_->tableView || photoEffectType_ == photoEffectGenerators)
        return;
    // Taken before the selection changes, since selecting a row may scroll the list.
    const QRectF visible = outline->visibleRect();
    if (outline->selectedIndex().isValid()) {
        outline->setScrollSelectedRowToVisible(false);
    } else {
        QString current;
        if (photoEffectType_ == photoEffectFilters) {
            if (const auto descriptor = CIFPlugInInstance_->CIFDescriptorForFilterName(CIFFilterName_))
                current = descriptor->value(CIFKey::filterIdentifier).toString();
        } else {
            current = CIFFilterName_;
        }
        outline->setScrollSelectedRowToVisible(false);
        const QModelIndex row = outlineModel_->indexOfItem(current);
        if (!current.isEmpty() && outline->rowOfIndex(row) >= 0) {
            // With the delegate detached, selectIndex does not reach
            // outlineViewSelectionDidChange, which would set up the effect again and rerun the
            // preview.
            outline->setDelegate(nullptr);
            outline->selectIndex(row);
            outline->setDelegate(this);
        }
    }
    saveOutlineState();
    outline->scrollRectToVisible(visible);
    selectByMouse_ = false;
}

void CEWindowController::outlineViewItemDidCollapse(CWizardTypeTableView* outline, const QString&)
{
    if (outline != ui_->tableView)
        return;
    outline->setScrollSelectedRowToVisible(false);
    if (photoEffectType_ != photoEffectGenerators)
        saveOutlineState();
    // The click has been dealt with, so the flag must not let a later question about selection
    // toggle a row.
    selectByMouse_ = false;
}

void CEWindowController::saveOutlineState()
{
    if (photoEffectType_ == photoEffectFilters)
        ui_->tableView->saveStateWithName(filterStateName);
    else if (photoEffectType_ == photoEffectQuartzCompositions)
        ui_->tableView->saveStateWithName(quartzStateName);
}

// photoEffectType_ must be set before the call, because it decides both the rows and the name of
// the saved state. The delegate is off throughout, so the caller has to act on the new selection
// itself, as filtersPadViewDidSelectItem does.
void CEWindowController::reloadOutline(int fallbackRow)
{
    CWizardTypeTableView* outline = ui_->tableView;
    const QString name
        = photoEffectType_ == photoEffectQuartzCompositions ? quartzStateName : filterStateName;
    outline->setDelegate(nullptr);
    outlineModel_->setKind(photoEffectType_);
    // The model already holds the rows of the new kind here, which a restored state refers to. A
    // kind without a saved state opens fully and selects the fallback row.
    if (outline->stateWithName(name).isValid()) {
        outline->restoreStateWithName(name);
    } else {
        LMAdditional::expandAll(outline);
        outline->selectIndex(outline->indexOfRow(fallbackRow));
    }
    outline->setDelegate(this);
}

// --- The generator list

bool CEWindowController::tableViewShouldSelectRow(CEFiltersTableView*, int row)
{
    if (photoEffectType_ == photoEffectQuartzCompositions)
        return true;
    return !CIFPlugInInstance_->CIFFilterIdentifierAtIndexSkipCategories(row, false).isNull();
}

// The pad also calls this directly when it shows the generators, so there may be no selected row.
// No effect is chosen then, but the preview still runs and the picture is redrawn.
void CEWindowController::tableViewSelectionDidChange(CEFiltersTableView* table)
{
    const int row = table ? table->selectedRow() : -1;
    if (row >= 0) {
        if (photoEffectType_ == photoEffectQuartzCompositions) {
            CIFGroupName_.clear();
            if (row < compositions_.plainCompositionFilters.size())
                selectQuartzComposition(&compositions_.plainCompositionFilters[row]);
        } else {
            const QString identifier
                = CIFPlugInInstance_->CIFFilterIdentifierAtIndexSkipCategories(row, false);
            const std::optional<QVariantList> group = identifier.isEmpty()
                ? std::nullopt
                : CIFPlugInInstance_->CIFFiltersDescriptorForGroup(identifier);
            if (group && !group->isEmpty()) {
                CIFGroupName_ = identifier;
                QString member = globaLastEditedFilterParams_.value(identifier)
                                     .toMap()
                                     .value(groupFilterNameKey)
                                     .toString();
                if (member.isEmpty())
                    member = group->first().toMap().value(CIFKey::filterIdentifier).toString();
                selectFilterWithIdentifier(member, identifier);
            } else {
                CIFGroupName_.clear();
                selectFilterWithIdentifier(identifier);
            }
        }
    }
    setBordersFocus(false);
    // Choosing a generator has already run a preview. This run starts from the kept seed, so its
    // random sequence does not depend on how many numbers were drawn before.
    Random::srand(static_cast<unsigned int>(randomSeed_));
    applyCurrentFilter();
    refreshMainPicture();
}

// --- Choosing an effect

void CEWindowController::selectFilterWithIdentifier(const QString& identifier, const QString&)
{
    // An empty identifier clears both panels but leaves CIFFilterName_ as it is and runs no
    // preview. The group argument is not used here; the lists set CIFGroupName_ before they call.
    if (identifier.isEmpty()) {
        updateFilterControls(QString(), {}, {});
        updateGLIFControls(QString(), {}, {});
        return;
    }
    const QStringList keys
        = CIFPlugInInstance_->CIFQueryInputKeysForFilter(identifier).value_or(QStringList());
    const QVariantMap descriptions
        = CIFPlugInInstance_->CIFQueryAttributesForFilter(identifier).value_or(QVariantMap());
    // identifier may refer to CIFFilterName_ itself, as when changeFilterDecimalControl calls, so
    // the member must not be cleared before this point.
    CIFFilterName_ = identifier;
    const QString side = selectedIdentifier(ui_->filtersTabView);
    if (side == QLatin1String("filters")) {
        bHideFilterEffect_ = false;
        updateFilterControls(identifier, keys, descriptions);
    } else if (side == QLatin1String("generators")) {
        // Changing the generator ends the undo history, and the old name and parameters are
        // dropped with it, so no step back leads to the previous generator's settings.
        if (document_ && document_->undoManager())
            document_->undoManager()->removeAllActions();
        CIFOldFilterName_.clear();
        CIFOldAttributes_.reset();
        updateUndoRedoButtons();
        if (!selectTabWithIdentifier(ui_->GLIFControlsTabView, identifier))
            selectTabWithIdentifier(ui_->GLIFControlsTabView, QStringLiteral("dump"));
        const auto descriptor = CIFPlugInInstance_->CIFDescriptorForFilterName(identifier);
        const bool gradient
            = descriptor && descriptor->contains(CIFKey::tag) && descriptor->value(CIFKey::tag).toInt() == 1;
        selectTabWithIdentifier(ui_->GLIFColorControlsTabView,
            gradient ? QStringLiteral("color gradient") : QStringLiteral("color scheme"));
        // Both pointers follow the colour page just chosen. changeColor and useBackColorButton
        // read the well through them, so they must match the page on view.
        useBackColorButton_ = gradient ? ui_->useBackColorButton2 : ui_->useBackColorButton1;
        backColorWell_ = gradient ? ui_->backColorWell2 : ui_->backColorWell1;
        updateGLIFControls(identifier, keys, descriptions);
    } else {
        updateFilterControls(QString(), {}, {});
        updateGLIFControls(QString(), {}, {});
    }
    applyCurrentFilter();
}

// Returns false with nothing changed for a missing record or one without a composition, and the
// outline then saves no state. Otherwise the document receives the composition before the controls
// are filled and the preview runs.
bool CEWindowController::selectQuartzComposition(const QuartzCompositionRecord* record)
{
    if (!record || !record->composition)
        return false;
    CIFFilterName_ = record->ID;
    if (document_)
        document_->setQuartzComposition(record->composition);
    updateFilterControls(
        record->ID, record->composition->inputKeys(), quartzCompositionInputAttributes(*record->composition));
    bHideFilterEffect_ = false;
    applyCurrentQuartzComposition();
    return true;
}
