#pragma once
// A saved design in the whole program: entered through the feed, flows and product-selection
// windows as the engineer does and saved, so that a test starts from a design that is the saved
// project, with the PDF file as the printer.
#include "core/design/design_state.h"
#include "core/design/project.h"
#include "core/files/project_file.h"
#include "core/water/ions.h"
#include "dialogs/chemicals_window.h"
#include "dialogs/flows_window.h"
#include "dialogs/project_info_window.h"
#include "dialogs/units_window.h"
#include "platform/qt/printer_service.h"
#include "tests/shell/whole_program.h"
#include "tests/support/scripted_file_dialogs.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <map>
#include <string>

// A design as the engineer enters it. Ions in mg/l by ion index; flows in gal/min.
struct DesignEntry {
    std::string Name;
    std::map<int, std::string> Ions;
    std::string FeedPH = "7.80";
    bool Seawater = false;
    std::string Feed = "100";
    std::string Recycle; // empty: none
    std::string SysRecovery = "75";
    int Acid = 0;          // 0 none, 1 sulfuric, 2 hydrochloric
    int PHMode = 0;        // 0 program selects, 1 feed pH, 2 conc pH, 3 conc LSI
    std::string Target;    // text typed into the target box of the mode
    int Pretreatment = -1; // -1 none, else the pretreatment box to tick
    int ProductRow = -1;   // -1 the window's own choice, else the product list's row
    bool Save = true;      // false: entered only, not saved
};

inline std::map<int, std::string> BrackishIons() {
    return {{IonCa, "120"},   {IonMg, "30"},  {IonNa, "150"},  {IonK, "5"},
            {IonHCO3, "300"}, {IonCl, "250"}, {IonSO4, "150"}, {IonSiO2, "20"}};
}
inline std::map<int, std::string> SeawaterIons() {
    return {{IonCa, "410"},   {IonMg, "1290"},  {IonNa, "10770"}, {IonK, "399"},
            {IonHCO3, "142"}, {IonCl, "19350"}, {IonSO4, "2710"}, {IonSiO2, "2"}};
}
// The brackish design at its defaults, entered (and saved) under a name.
inline DesignEntry Brackish(const char* name = "brackish") {
    DesignEntry d;
    d.Name = name;
    d.Ions = BrackishIons();
    return d;
}
// The brackish design dosed with sulfuric acid to a feed pH of 6.50, saved as "acid".
inline DesignEntry AcidDesign() {
    DesignEntry d = Brackish("acid");
    d.Acid = 1;
    d.PHMode = 1;
    d.Target = "6.50";
    return d;
}
// With the fluoride natural seawater holds: at 99 % no product is fit for its concentrate.
inline std::map<int, std::string> FluoridedSeawaterIons() {
    std::map<int, std::string> ions = SeawaterIons();
    ions[IonF] = "1.3";
    return ions;
}

class SavedDesign : public WholeProgram {
  protected:
    void SetUp() override {
        previousPrinters_ = SetPrinterService(&printers);
        printers.setPdfFileName(dir.file("report.pdf"));
        WholeProgram::SetUp();
        ASSERT_TRUE(printers.setCurrentPrinter(PdfPrinterName));
    }
    void TearDown() override {
        WholeProgram::TearDown();
        SetPrinterService(previousPrinters_);
    }

    // Writes a box and leaves it, as the Tab key does.
    static void Enter(QLineEdit* box, const std::string& text) {
        box->setText(QString::fromStdString(text));
        Leave(box);
    }

    // The window system makes the form the active window, as a click on it does.
    static void ActivateByWindowSystem(Form& form) {
        if (QMdiSubWindow* sub = form.subWindow()) {
            forms::Get<wndMain>().activateWindow();
            sub->mdiArea()->setActiveSubWindow(sub);
        } else {
            form.activateWindow();
        }
        Flush();
    }
    // Typed over the box's text with keys, as the engineer types (the box keeps the focus).
    static void TypeOver(QLineEdit* box, const char* text) {
        box->selectAll();
        QTest::keyClicks(box, text);
    }
    // File > Open of a saved design, answering No to "Save Changes" (asked for a changed project
    // or entries typed and not applied).
    void Reopen(const std::string& file) {
        if (State.ProjectDirty || EntriesWaiting()) boxes.answer(MsgResult::No);
        ScriptedFileDialogs files;
        files.choose(file);
        Menu("menuFileOpen");
        boxes.clear();
    }

    dlgFeed& OpenFeed() {
        Menu("menuSpecifyFeed");
        return forms::Get<dlgFeed>();
    }
    dlgFlows& FlowsWindow() {
        Menu("menuSpecifyFlowRates");
        return forms::Get<dlgFlows>();
    }
    dlgChemicals& Chemicals() {
        Menu("menuAnalyticalChemical");
        return forms::Get<dlgChemicals>();
    }

    // Enters the design through the feed, flows and product-selection windows and saves it.
    void EnterDesign(const DesignEntry& d) {
        dlgFeed& feed = OpenFeed();
        // The start-up water goes first.
        for (int ion : {IonNa, IonCl, IonHCO3})
            TypeIon(ion, 0, "0");
        for (const auto& [ion, text] : d.Ions)
            TypeIon(ion, 0, QString::fromStdString(text));
        Enter(feed.editText[0], d.FeedPH);
        if (feed.chkSeawater->isChecked() != d.Seawater) feed.chkSeawater->click();
        feed.txtStreamName->setText(QString::fromStdString(d.Name));
        // A feed out of balance by more than 5 % is balanced, with a message.
        boxes.answer(MsgResult::OK);
        feed.btnOk->click();
        Flush();
        boxes.clear();
        // Apply takes the seawater box: the design calculates with it.
        OpenFeed().btnOk->click();
        Flush();

        dlgFlows& flows = FlowsWindow();
        flows.txtFeed->setText(QString::fromStdString(d.Feed));
        if (!d.Recycle.empty()) flows.txtRecycle->setText(QString::fromStdString(d.Recycle));
        Enter(flows.txtSysRecov, d.SysRecovery);
        flows.btnOk->click();
        Flush();

        dlgChemicals& chem = Chemicals();
        if (d.ProductRow >= 0) chem.lstChem->setCurrentRow(d.ProductRow);
        if (d.Pretreatment >= 0) chem.chkPretreat[d.Pretreatment]->click();
        chem.rbAcid[d.Acid]->click();
        if (d.Acid != 0) {
            chem.rbPH[d.PHMode]->click();
            if (d.PHMode != 0 && !d.Target.empty())
                Enter(chem.targetBox(static_cast<TargetBox>(d.PHMode - 1)), d.Target);
        }
        chem.btnOk->click();
        Flush();
        if (!d.Save) return;

        ScriptedFileDialogs files;
        files.choose(dir.file(d.Name + ".hyx"));
        Menu("menuFileSaveAs");
        ASSERT_FALSE(State.ProjectDirty);
        EXPECT_TRUE(boxes.shown().empty()) << boxes.shown().front().text;
        boxes.clear();
    }

    // One visit of the units window: a preset button (or none), then OK.
    void UnitsOk(QPushButton* dlgUnits::*preset) {
        Menu("menuOptionsUnits");
        dlgUnits& u = forms::Get<dlgUnits>();
        if (preset) (u.*preset)->click();
        u.btnOk->click();
        Flush();
    }

    // A client name entered in the project information and not saved: the project is marked
    // changed.
    void EditClient(const char* name) {
        Menu("menuSpecifyProject");
        dlgProjectInfo& info = forms::Get<dlgProjectInfo>();
        info.editText[1]->setText(name);
        info.btnOk->click();
        Flush();
        ASSERT_TRUE(State.ProjectDirty);
    }

    // The project record as a project file holds it, the date left out.
    static std::string Record() {
        return EncodeProjectFile(ProjectFileHeader{}, Projects[0], State.SeawaterFlag);
    }

    // The fields in which two records differ, by name, for a failure message.
    static std::string Difference(const ProjectData& a, const ProjectData& b) {
        std::string out;
        auto field = [&](const char* name, bool same) {
            if (!same) out += std::string(" ") + name;
        };
#define HYX_FIELD(f) field(#f, a.f == b.f)
        HYX_FIELD(ProjectName), HYX_FIELD(UnitTemperature), HYX_FIELD(UnitFlow);
        HYX_FIELD(UnitPressure), HYX_FIELD(UnitFlux), HYX_FIELD(FeedFlow), HYX_FIELD(ConcFlow);
        HYX_FIELD(PermFlow), HYX_FIELD(RecycleFlow), HYX_FIELD(SysRecoveryPct);
        HYX_FIELD(RORecoveryPct), HYX_FIELD(DesignFlux), HYX_FIELD(NominalRejection);
        HYX_FIELD(AcidChoice), HYX_FIELD(ChemDose), HYX_FIELD(PHControlMode);
        HYX_FIELD(TargetFeedPH), HYX_FIELD(TargetConcPH), HYX_FIELD(TargetConcLSI);
        HYX_FIELD(ResidualHardness), HYX_FIELD(ChemSelectionPending), HYX_FIELD(ProductIndex);
        HYX_FIELD(ConcDose), HYX_FIELD(FeedDose), HYX_FIELD(FeedAnalysisName);
        HYX_FIELD(PretreatFlags), HYX_FIELD(SofteningResult), HYX_FIELD(FeedIons);
        HYX_FIELD(SoftenedIons), HYX_FIELD(TreatedIons), HYX_FIELD(ConcIons), HYX_FIELD(PermIons);
        HYX_FIELD(RecycleIons), HYX_FIELD(IonRejection), HYX_FIELD(AvgFeedTDS);
        HYX_FIELD(MassBalanceWarn);
#undef HYX_FIELD
        for (int k = 0; k < StreamCount; ++k) {
            const StreamInfo &x = a.StreamCopy[k], &y = b.StreamCopy[k];
            const std::string s = " StreamCopy[" + std::to_string(k) + "].";
            if (x.Flow != y.Flow) out += s + "Flow";
            if (x.Temperature != y.Temperature || x.Pressure != y.Pressure) out += s + "T/P";
            if (x.pH != y.pH) out += s + "pH";
            if (x.IonConc != y.IonConc) out += s + "IonConc";
            if (x.Name != y.Name || x.WaterType != y.WaterType) out += s + "Name/WaterType";
            if (x.SS != y.SS || x.SDI != y.SDI) out += s + "SS/SDI";
        }
        return out.empty() ? " (other fields)" : out;
    }

    QtPrinterService printers;

  private:
    PrinterService* previousPrinters_ = nullptr;
};
