/*
 * Builds the widgets of an update window and gives them their texts. Build creates a device group
 * holding a one-row grid and an image group holding a grid, a progress gauge and the load and
 * update buttons, adds both groups to the given layout, and fixes the form's border. Translate
 * fills in titles and captions from language keys through the pointers Build set, so Build must
 * run first.
 */
#include "UpdateFormBody.h"

#include "CGauge.h"
#include "FixedBorder.h"
#include "KontrolerAplikacjiMarki.h"
#include "NoTypeAhead.h"
#include "ReadOnlyItemView.h"

#include <QAbstractItemView>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace zefo::updates {

namespace {

// Rows are selected whole and one at a time, cells cannot be edited, row numbers are hidden and
// the columns share the grid's width.
QTableWidget* MakeGrid(QWidget* parent, const char* name)
{
    auto* grid = new TNoTypeAhead<QTableWidget>(parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    zefo::controls::MakeReadOnlyItemView(*grid);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // The header reads the same whether or not a row is selected.
    grid->horizontalHeader()->setHighlightSections(false);
    return grid;
}

} // namespace

UpdateFormBody UpdateFormBody::Build(QWidget& form, QVBoxLayout& layout)
{
    UpdateFormBody body;
    body.deviceGroup = new QGroupBox(&form);
    body.deviceGrid = MakeGrid(body.deviceGroup, "DrawGrid1");
    // Room for the header and the device's row. The header measures nothing
    // before it has its texts, so it is given at least a row's height.
    const int rowHeight = body.deviceGrid->verticalHeader()->defaultSectionSize();
    // With a header hint of 0 before its texts and a row height of 30, the grid gets max(0, 30) +
    // 30 + 4 = 64 pixels.
    body.deviceGrid->setFixedHeight(std::max(body.deviceGrid->horizontalHeader()->sizeHint().height(), rowHeight) +
                                    rowHeight + 4);
    (new QVBoxLayout(body.deviceGroup))->addWidget(body.deviceGrid);
    layout.addWidget(body.deviceGroup);

    body.imageGroup = new QGroupBox(&form);
    auto* images = new QVBoxLayout(body.imageGroup);
    body.imageGrid = MakeGrid(body.imageGroup, "DrawGrid2");
    images->addWidget(body.imageGrid);
    body.gauge = new TCGauge(body.imageGroup);
    body.gauge->setObjectName(QStringLiteral("CGauge1"));
    images->addWidget(body.gauge);
    auto* buttons = new QHBoxLayout;
    body.loadButton = new QPushButton(body.imageGroup);
    body.loadButton->setObjectName(QStringLiteral("ButtonWczytajAkt"));
    body.updateButton = new QPushButton(body.imageGroup);
    body.updateButton->setObjectName(QStringLiteral("ButtonAktualizuj"));
    // Stays off here; the image list turns it on once an image is listed.
    body.updateButton->setEnabled(false);
    buttons->addWidget(body.loadButton);
    buttons->addStretch();
    buttons->addWidget(body.updateButton);
    images->addLayout(buttons);
    layout.addWidget(body.imageGroup);
    // 622 by 409 is the design size the border starts from.
    zefo::GiveFixedBorder(form, QSize(622, 409));
    return body;
}

// Each key is looked up through _LANG at call time, so calling this again after a language change
// renews the texts.
void UpdateFormBody::Translate(QWidget& form) const
{
    form.setWindowTitle(_LANG(QStringLiteral("1000")));
    deviceGroup->setTitle(_LANG(QStringLiteral("1010")));
    imageGroup->setTitle(_LANG(QStringLiteral("1020")));
    loadButton->setText(_LANG(QStringLiteral("1030")));
    updateButton->setText(_LANG(QStringLiteral("1031")));
}

} // namespace zefo::updates
