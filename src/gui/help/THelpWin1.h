#pragma once

#include <QWidget>

class ContentsList;
class HelpHost;
class HelpTextArea;
class QPlainTextEdit;
class QPushButton;

// The help window: shows one topic of the help text at a time, chosen from the window help was
// asked from or from the contents list.
class THelpWin1 : public QWidget
{
    Q_OBJECT
public:
    explicit THelpWin1(HelpHost &host, QWidget *parent = nullptr);
    ~THelpWin1() override;

    // ---- Controls ----
    QWidget *ToolBar1 = nullptr;
    QPushButton *ContBtn = nullptr;
    QPushButton *SizeBtn = nullptr;
    HelpTextArea *Memo1 = nullptr;
    ContentsList *ListBox1 = nullptr;
    QPlainTextEdit *Memo2 = nullptr;

    // ---- Handlers ----
    void FormCreate();
    void FormShow();
    void ContBtnClick();
    void ListBox1ItemClick();
    void Memo1Click();
    void SizeBtnClick();
    // Shows the topic of the window help was last asked from.
    void ShowContextTopic();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ShowHelpTopic(int n);
    void placeControls();
    void resizeBy(int step);

    HelpHost &m_host;
};
