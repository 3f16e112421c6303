/*
 * Builds the QXbus dialog's controls and keeps them in step with m_logic, which holds list
 * positions and edit texts. The constructor lays out and connects the widgets and ends with Pull,
 * which copies the logic into the controls. The base class's OnOK runs Push, the opposite copy,
 * before the logic checks and writes the record. Between the two copies the logic can lag behind
 * the controls, so a handler that needs a current value reads the control itself.
 */
#include "commcfg/ports/HalvbusSetDlg.h"


#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStackedWidget>

namespace {

QStringList Texts(const std::vector<std::string>& texts)
{
    QStringList out;
    for (const std::string& text : texts)
        out << QString::fromStdString(text);
    return out;
}

} // namespace

CHalvbusSetDlg::CHalvbusSetDlg(structSerialPortSetting& record, QWidget* parent)
    : CPortDialog(QStringLiteral("QXbus协议"), parent), m_logic(record)
{
    auto* rows = new QGridLayout;
    auto* line = new QGroupBox(QStringLiteral("PLC串口设置"), this);
    auto* lineRows = new QGridLayout(line);
    m_pBaud = BaudList(8, line);
    m_pParity = ParityList(line);
    m_pDataBits = List({"8", "7"}, line);
    m_pStopBits = List({"1", "2"}, line);
    m_pDataBits->setEnabled(false);
    m_pStopBits->setEnabled(false);
    lineRows->addWidget(new QLabel(QStringLiteral("波特率"), line), 0, 0);
    lineRows->addWidget(m_pBaud, 0, 1);
    lineRows->addWidget(new QLabel(QStringLiteral("奇偶校验"), line), 1, 0);
    lineRows->addWidget(m_pParity, 1, 1);
    lineRows->addWidget(new QLabel(QStringLiteral("数据位"), line), 2, 0);
    lineRows->addWidget(m_pDataBits, 2, 1);
    lineRows->addWidget(new QLabel(QStringLiteral("停止位"), line), 3, 0);
    lineRows->addWidget(m_pStopBits, 3, 1);
    rows->addWidget(line, 0, 0, 1, 3);

    QStringList stations;
    for (int i = 0; i < 32; ++i)
        stations << QString::number(i);
    m_pStation = List(stations, this);
    m_pMaxStations = Number(this);
    m_pDelay = Number(this);
    m_pRetries = Number(this);
    rows->addWidget(new QLabel(QStringLiteral("站号"), this), 1, 0);
    rows->addWidget(m_pStation, 1, 1);
    rows->addWidget(new QLabel(QStringLiteral("网络最大巡检站数"), this), 2, 0);
    rows->addWidget(m_pMaxStations, 2, 1);
    rows->addWidget(new QLabel(QStringLiteral("附加延迟时间"), this), 3, 0);
    rows->addWidget(m_pDelay, 3, 1);
    rows->addWidget(new QLabel(QStringLiteral("ms"), this), 3, 2);
    rows->addWidget(new QLabel(QStringLiteral("重试次数"), this), 4, 0);
    rows->addWidget(m_pRetries, 4, 1);

    auto* mode = new QGroupBox(QStringLiteral("模式设置"), this);
    auto* modeRows = new QGridLayout(mode);
    m_pLayers = new QButtonGroup(this);
    m_pModeStack = new QStackedWidget(mode);
    const char* layers[3] = {"单层", "双层(第0层)", "双层(第1层)"};
    // The index is at once the layer choice, the button's id and the stack's page, so the three
    // must keep the same order. Each layer has its own list, so switching layers keeps the entry
    // picked in the others.
    for (int i = 0; i < 3; ++i) {
        m_pLayer[i] = new QRadioButton(QString::fromUtf8(layers[i]), mode);
        m_pLayers->addButton(m_pLayer[i], i);
        modeRows->addWidget(m_pLayer[i], 0, i);
        m_pModes[i] = List(Texts(CHalvbusSet::ModeList(i)), m_pModeStack);
        m_pModeStack->addWidget(m_pModes[i]);
    }
    modeRows->addWidget(new QLabel(QStringLiteral("刷新模式"), mode), 1, 0);
    modeRows->addWidget(m_pModeStack, 1, 1, 1, 2);
    rows->addWidget(mode, 5, 0, 1, 3);
    Finish(rows, true);

    // idClicked comes only from a user's click; Pull checks a button by code and therefore sets
    // the page itself.
    connect(m_pLayers, &QButtonGroup::idClicked, m_pModeStack, &QStackedWidget::setCurrentIndex);
    // Only the parity goes to the logic and only the stop bits come back. A full Pull here,
    // without a Push first, would overwrite the user's other pending edits with the logic's older
    // values.
    connect(m_pParity, &QComboBox::activated, this, [this] {
        m_logic.nParity = m_pParity->currentIndex();
        m_logic.OnParityChanged();
        Select(m_pStopBits, m_logic.nStopBits);
    });
    // Unlike activated, currentIndexChanged also follows a change made by code, such as the Select
    // in Pull.
    connect(m_pStation, &QComboBox::currentIndexChanged, this, [this] { ApplyStationRule(); });
    Pull();
}

void CHalvbusSetDlg::Pull()
{
    Select(m_pBaud, m_logic.nBaud);
    Select(m_pParity, m_logic.nParity);
    Select(m_pDataBits, m_logic.nDataBits);
    Select(m_pStopBits, m_logic.nStopBits);
    Select(m_pStation, m_logic.nStation);
    SetText(m_pMaxStations, m_logic.strMaxStations);
    SetText(m_pDelay, m_logic.strDelay);
    SetText(m_pRetries, m_logic.strRetries);
    for (int i = 0; i < 3; ++i)
        Select(m_pModes[i], m_logic.nModeEntry[i]);
    m_pLayer[m_logic.nLayer]->setChecked(true);
    m_pModeStack->setCurrentIndex(m_logic.nLayer);
    // Needed although the station list has its own signal: selecting the entry that is already
    // current emits nothing, as with station 0 in a freshly filled list.
    ApplyStationRule();
}

void CHalvbusSetDlg::Push()
{
    m_logic.nBaud = m_pBaud->currentIndex();
    m_logic.nParity = m_pParity->currentIndex();
    m_logic.nDataBits = m_pDataBits->currentIndex();
    m_logic.nStopBits = m_pStopBits->currentIndex();
    m_logic.nStation = m_pStation->currentIndex();
    m_logic.strMaxStations = Text(m_pMaxStations);
    m_logic.strDelay = Text(m_pDelay);
    m_logic.strRetries = Text(m_pRetries);
    // checkedId gives -1 when no button is checked; that counts as single-layer, which keeps
    // nLayer a valid index for Pull.
    m_logic.nLayer = m_pLayers->checkedId() < 0 ? 0 : m_pLayers->checkedId();
    for (int i = 0; i < 3; ++i)
        m_logic.nModeEntry[i] = m_pModes[i]->currentIndex();
}

void CHalvbusSetDlg::ApplyStationRule()
{
    // Taken from the list, because m_logic.nStation still holds the old station until the next
    // Push. No selection (-1) closes the fields too.
    const bool open = m_pStation->currentIndex() == 0;
    for (QWidget* w : {static_cast<QWidget*>(m_pMaxStations), static_cast<QWidget*>(m_pDelay),
                       static_cast<QWidget*>(m_pRetries)})
        w->setEnabled(open);
    for (int i = 0; i < 3; ++i) {
        m_pLayer[i]->setEnabled(open);
        m_pModes[i]->setEnabled(open);
    }
}

// No Push is needed first, since the logic's values are replaced and then shown; the record stays
// as it was until OK.
void CHalvbusSetDlg::OnDefaults()
{
    m_logic.Defaults();
    Pull();
}

// Maps a refusal's field number to the control that OnOK focuses; with null only the message
// appears.
QWidget* CHalvbusSetDlg::Field(int field)
{
    switch (field) {
    case CHalvbusSet::FIELD_MAXSTATIONS: return m_pMaxStations;
    case CHalvbusSet::FIELD_DELAY: return m_pDelay;
    case CHalvbusSet::FIELD_RETRIES: return m_pRetries;
    default: return nullptr;
    }
}
