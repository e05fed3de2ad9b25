#pragma once

// The preferences dialog over a private home and data folder (the patient database fixture's),
// a memory secret store, recorded messages, beeps and dialog answers, and the dialog reached as
// the program reaches it: through the window registry.

#include "../storage/PatientDatabaseFixture.h"
#include "GuiInput.h"
#include "hub/WindowRegistry.h"
#include "prefs/VelquinPrefsWndw1.h"
#include "settings/PreferencesFile.h"
#include "settings/SecretStore.h"
#include "support/MemorySecrets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include <map>
#include <memory>

class PrefsDialogTest : public PatientDatabaseFixture {
protected:
    void SetUp() override {
        PatientDatabaseFixture::SetUp();
        secrets = std::make_shared<MemorySecrets>();
        SetSecretStore(secrets);
        WindowRegistry::Reset();
        VelquinPrefsWndw1::InstallFactory();
        const std::string dataFolder = gPrefs.dataFolder;
        gPrefs.Init();
        gPrefs.dataFolder = dataFolder;
        gPrefs.databasePassword.clear();
        gPrefsPage = 0;
    }
    void TearDown() override {
        WindowRegistry::Reset();
        SetSecretStore(nullptr);
        PatientDatabaseFixture::TearDown();
    }

    // The dialog as the preferences command makes it: created (opened) and shown.
    VelquinPrefsWndw1* Opened() {
        VelquinPrefsWndw1* w = VelquinPrefsWndw1::Instance();
        EXPECT_NE(w, nullptr);
        w->show();
        EXPECT_TRUE(gui::WaitExposed(w));
        w->activateWindow();
        EXPECT_TRUE(gui::WaitActive(w));
        gui::Settle();
        return w;
    }
    // OK or Cancel pressed, and the instance gone.
    void Press(QPushButton* button) {
        gui::Click(button);
        gui::Settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static void ShowPage(VelquinPrefsWndw1* w, int page) {
        QListWidget* list = w->Control<QListWidget>("ListBox1");
        gui::Click(list->viewport(), list->visualItemRect(list->item(page)).center());
        gui::Settle();
    }

    gui::Dialogs dialogs;
    std::shared_ptr<MemorySecrets> secrets;
};
