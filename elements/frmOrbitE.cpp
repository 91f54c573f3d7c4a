// The element editor's design.
#include "elements/frmOrbitE.h"

#include "ui/dialogkeys.h"
#include "ui/palette.h"

frmOrbitE::frmOrbitE() : FormWindow("frmOrbitE", QStringLiteral("天体？"))
{
    setOpening(Opening::OverMain);
    // Every control below is placed at absolute pixel positions, so a fixed window size keeps that
    // layout from being stretched or clipped.
    setFixedSize(520, 380);
    cmbOrbitE = new QComboBox(this);
    cmbOrbitE->setObjectName(QStringLiteral("cmbOrbitE"));
    // Editable with NoInsert: the user can type a name into the box, but a typed name is never
    // added as a new list entry.
    cmbOrbitE->setEditable(true);
    cmbOrbitE->setInsertPolicy(QComboBox::NoInsert);
    cmbOrbitE->setMaxVisibleItems(20);
    // A fixed width: the list never measures its thousands of names.
    cmbOrbitE->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cmbOrbitE->setMinimumContentsLength(20);
    // A typed name stays exactly as typed (no completion from the list).
    cmbOrbitE->setCompleter(nullptr);
    cmbOrbitE->setGeometry(8, 8, 380, 24);
    cmbOrbitE->setToolTip(QStringLiteral("天体(準惑星・小惑星・彗星)を選択"));
    SetForeColor(cmbOrbitE, QColor(0, 0, 255));
    // All three click labels share one look. The first two are the arrows, side by side at x 396
    // and 428. The third sits under them, spanning x 396 to 512, and shows the sequence number.
    const char *const cbText[3] = {"↑", "↓", "0"};
    for (int i = 0; i < 3; ++i) {
        lblCB[i] = new ClickLabel(QString::fromUtf8(cbText[i]), this);
        lblCB[i]->setObjectName(ArrayName("lblCB", i));
        lblCB[i]->setAlignment(Qt::AlignCenter);
        lblCB[i]->setForeColor(Qt::white);
        lblCB[i]->setBackColor(QColor(128, 128, 128));
        lblCB[i]->setCursor(Qt::PointingHandCursor);
    }
    lblCB[0]->setGeometry(396, 8, 28, 24);
    lblCB[1]->setGeometry(428, 8, 28, 24);
    lblCB[2]->setGeometry(396, 36, 116, 20);
    lblCB[2]->setToolTip(QStringLiteral("全軌道要素ﾃﾞｰﾀの先頭からの順番号"));

    // The box starts out holding its hint text. The event filter selects that text when a click
    // gives the box the focus, so typing replaces it.
    txtSearch = new QLineEdit(QStringLiteral("検索天体名(20文字以内)"), this);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    txtSearch->setToolTip(QStringLiteral("ﾀﾞﾌﾞﾙｸﾘｯｸでｸﾘｱ"));
    txtSearch->setGeometry(8, 62, 300, 24);
    cmdSearch = new QPushButton(QStringLiteral("search"), this);
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    cmdSearch->setToolTip(QStringLiteral("軌道要素ﾃﾞｰﾀの全件検索"));
    cmdSearch->setGeometry(316, 60, 80, 28);
    cmdSearch->setAutoDefault(false);
    // The live name list is built around txtSearch, not given a place in this window's geometry,
    // and follows what is typed there.
    lstSearch = new NameList(txtSearch, NameScope::Catalogue);
    lblSearch = new QLabel(this);
    lblSearch->setObjectName(QStringLiteral("lblSearch"));
    lblSearch->setGeometry(8, 350, 246, 20);
    SetForeColor(lblSearch, QColor(0, 0, 160));

    // Entry 0 is empty, so rows 1 to 8 of these tables line up with the indices of lblItem,
    // txtItem and lblComment.
    const char *const labels[9] = {"",
                                   "元期（日）：JD=",
                                   "長半径（AU）：a=",
                                   "軌道離心率：e=",
                                   "軌道傾斜角（度）：ι=",
                                   "軌道周期（年）：P=",
                                   "昇交点黄経（度）：Ω=",
                                   "近日点離角（度）：ω=",
                                   "平均近点離角（度）：M="};
    const char *const tips[9] = {"", "0＜JD", "0＜a", "0≦e＜1", "0～180度", "0＜P", "0～360度", "0～360度", "0～360度"};
    // Only rows 2 (a) and 5 (P) carry a formula in their comment label; the others are blank.
    const char *const comments[9] = {"", "", "a=l/(1-e^2)： l=q(1+e)", "", "", "P=(a^3)^1/2", "", "", ""};
    // Slot 0 of the label and field arrays stays null, so any loop over them must start at 1.
    // lblComment[0] is the exception: it is built below.
    lblItem[0] = nullptr;
    txtItem[0] = nullptr;
    for (int r = 1; r <= 8; ++r) {
        // Rows are 28 px apart: row 1 at y 96, row 8 at y 292, so the last field ends at 316.
        const int y = 96 + (r - 1) * 28;
        lblItem[r] = new QLabel(QString::fromUtf8(labels[r]), this);
        lblItem[r]->setObjectName(ArrayName("lblItem", r));
        lblItem[r]->setGeometry(8, y, 170, 24);
        lblItem[r]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        txtItem[r] = new QLineEdit(this);
        txtItem[r]->setObjectName(ArrayName("txtItem", r));
        txtItem[r]->setToolTip(QString::fromUtf8(tips[r]));
        txtItem[r]->setGeometry(182, y, 160, 24);
        SetForeColor(txtItem[r], QColor(0, 0, 255));
        lblComment[r] = new QLabel(QString::fromUtf8(comments[r]), this);
        lblComment[r]->setObjectName(ArrayName("lblComment", r));
        lblComment[r]->setGeometry(348, y, 164, 24);
        SetForeColor(lblComment[r], QColor(128, 128, 128));
    }
    lblComment[0] = new QLabel(this);
    lblComment[0]->setObjectName(QStringLiteral("lblComment(0)"));
    lblComment[0]->setFrameShape(QFrame::Box);
    lblComment[0]->setAlignment(Qt::AlignCenter);
    // At y 316 (324 − 8) the framed message label starts just below row 8's field and spans the
    // full width, leaving 8 px margins.
    lblComment[0]->setGeometry(8, 324 - 8, 504, 24);

    // Each button is 80×28 on the bottom line at y 346. autoDefault is off, so Enter only reaches
    // the one button made default.
    auto button = [this](const char *name, const char *caption, int x) {
        QPushButton *b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QLatin1String(name));
        b->setGeometry(x, 346, 80, 28);
        b->setAutoDefault(false);
        return b;
    };
    cmdClear = button("cmdClear", "clear", 260);
    cmdCancel = button("cmdCancel", "cancel", 346);
    cmdOK = button("cmdOK", "OK", 432);
    cmdOK->setDefault(true);
    UseDialogKeys(this, cmdCancel);

    // activated is emitted only for a user's choice, not for a programmatic setCurrentIndex, so
    // selecting an entry while loading a page does not run cmbOrbitE_Click.
    connect(cmbOrbitE, QOverload<int>::of(&QComboBox::activated), this, [this](int i) { cmbOrbitE_Click(i); });
    // i is captured by value, so each label reports its own index (0, 1 or 2).
    for (int i = 0; i < 3; ++i) connect(lblCB[i], &ClickLabel::clicked, this, [this, i] { lblCB_Click(i); });
    connect(cmdSearch, &QPushButton::clicked, this, [this] { cmdSearch_Click(); });
    connect(lstSearch, &NameList::picked, this, [this](int place) { lstSearch_Click(place); });
    // Enter while the live list is open reaches the box past its event
    // filter: it searches as Enter does otherwise.
    connect(txtSearch, &QLineEdit::returnPressed, this, [this] {
        // The Enter that picked a name from the list searches nothing more.
        if (lstSearch->takeEnterPick()) return;
        // Enter searches only while the search button is enabled. click() goes through the same
        // clicked signal as a mouse click.
        if (cmdSearch->isEnabled()) cmdSearch->click();
    });
    connect(cmdClear, &QPushButton::clicked, this, [this] { cmdClear_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    // A double click on the search box is seen through an event filter set up
    // by the editor's behaviour code (txtSearch_DblClick).
    Form_Load();
}
