#pragma once

// Shared set-up of the application shell tests: a private home and program folder holding a
// copy of the shipped data, the message boxes and beeps recorded instead of shown, counting
// fakes of the shell services, and fake windows registered for the window kinds a test needs.

#include "app/App.h"
#include "app/LaunchWndw.h"
#include "app/QtWindowsHost.h"
#include "base/UserAlerts.h"
#include "hub/OpenEventHandler.h"
#include "hub/PlanView.h"
#include "hub/WindowRegistry.h"
#include "kit/ShellServices.h"
#include "settings/ProgramFolders.h"
#include "settings/SecretStore.h"
#include "settings/WindowsHost.h"
#include "state/Globals.h"
#include "storage/LaunchProgress.h"
#include "storage/NetworkInterfaces.h"
#include "support/Alerts.h"
#include "support/MemorySecrets.h"

#include <QDir>
#include <QMetaObject>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using MemorySecretStore = MemorySecrets;

// A plan window that records what start-up and the menu commands ask of it.
class FakePlanWndw : public QWidget, public PlanView, public OpenEventHandler {
public:
    FakePlanWndw() {
        setObjectName("VelquinWndw");
        resize(600, 400);
        ++created;
    }
    void Open() override {
        ++opened;
        // Reaching the plan window while it opens must find this very window.
        nestedAccessFoundSelf = WindowRegistry::Get(AppWindow::Plan) == this;
        prefsLoadedWhenOpened = gPrefsFound;
    }
    bool OpenFile(const QString& path) override {
        openedFiles.push_back(path);
        return true;
    }

    static inline int created = 0;
    int opened = 0;
    bool nestedAccessFoundSelf = false;
    bool prefsLoadedWhenOpened = false;
    std::vector<QString> openedFiles;
};

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(temp.isValid());
        saved = {qgetenv("HOME"), qgetenv("XDG_CONFIG_HOME"), qgetenv("XDG_DATA_HOME")};
        qputenv("HOME", (temp.path() + "/home").toUtf8());
        qputenv("XDG_CONFIG_HOME", (temp.path() + "/config").toUtf8());
        qputenv("XDG_DATA_HOME", (temp.path() + "/share").toUtf8());
        QDir(temp.path()).mkpath("app");
        SetAppFolderOverride(std::filesystem::path(AppFolder().toStdString()));
        SetSecretStore(std::make_shared<MemorySecretStore>());
        alerts.Install();
        SetNetworkInterfaceCounter({});
        SetWindowsHost(std::make_shared<QtWindowsHost>());
        WindowRegistry::Reset();
        FakePlanWndw::created = 0;

        ShellServices services;
        services.loadHelp = [this] { ++helpLoads; };
        services.checkForUpdates = [this](bool showAll) { updateChecks.push_back(showAll); };
        services.showOnlineGuide = [this] { ++onlineGuides; };
        services.showLocalUserGuide = [this] { ++localGuides; };
        SetShellServices(services);

        WindowRegistry::SetFactory(AppWindow::Plan, [this] {
            plan = new FakePlanWndw();
            return plan;
        });
        WindowRegistry::SetFactory(AppWindow::ESC, [this] {
            esc = new QWidget();
            esc->setObjectName("ESCWndw");
            esc->resize(300, 400);
            return esc;
        });

        lines =
            QObject::connect(LaunchWndw::Instance(), &LaunchWndw::LineShown,
                             [this](const QString& text) { launch.push_back(text.toStdString()); });
    }

    void TearDown() override {
        QObject::disconnect(lines);
        if (LaunchWndw* window = LaunchWndw::Existing()) {
            window->hide();
            window->Message()->clear();
        }
        WindowRegistry::Reset();
        SetShellServices({});
        SetLaunchProgressHandlers({});
        SetWindowsHost(nullptr);
        alerts.Remove();
        SetSecretStore(nullptr);
        SetAppFolderOverride(std::nullopt);
        qputenv("HOME", saved[0]);
        qputenv("XDG_CONFIG_HOME", saved[1]);
        qputenv("XDG_DATA_HOME", saved[2]);
    }

    QString AppFolder() const { return temp.path() + "/app"; }
    QString ConfigFolder() const { return temp.path() + "/config/Velquin"; }
    QString DataFolder() const { return temp.path() + "/share/Velquin"; }

    // The shipped data folders beside the program, as the build copies them.
    void InstallShippedData() {
        for (const char* folder : {"VelquinData", "VelquinHolidays", "VelquinStaff"}) {
            std::filesystem::copy(std::filesystem::path(VELQUIN_BUILD_BIN_DIR) / folder,
                                  std::filesystem::path(AppFolder().toStdString()) / folder,
                                  std::filesystem::copy_options::recursive);
        }
    }

    // Runs one start-up with a fresh application object and records it.
    void RunStartUp(const QStringList& documents = {}) {
        launch.clear();
        messages.clear();
        app = std::make_unique<App>();
        app->StartUp(documents);
    }

    // Ends the run as the program does, then forgets its windows.
    void EndRun() {
        if (app) {
            app->Close();
        }
        app.reset();
        WindowRegistry::Reset();
        plan = nullptr;
        esc = nullptr;
    }

    std::string Messages() const {
        std::string all;
        for (const std::string& text : messages) {
            all += "[" + text + "] ";
        }
        return all;
    }

    QTemporaryDir temp;
    std::vector<QByteArray> saved;
    QMetaObject::Connection lines;
    std::unique_ptr<App> app;
    FakePlanWndw* plan = nullptr;
    QWidget* esc = nullptr;
    std::vector<std::string> launch;
    gui::Alerts alerts{gui::Alerts::Later{}};
    std::vector<std::string>& messages = alerts.messages;
    int& beeps = alerts.beeps;
    int helpLoads = 0;
    std::vector<bool> updateChecks;
    int onlineGuides = 0;
    int localGuides = 0;
};
