#pragma once
// CCompiler: one compile job. It copies the caller's file list, makes its own
// lexer (with a private pair of definition readers when the model library
// gives one), runs once on its own worker thread and posts 0x464 to its
// window with its option and 0 for success, 1 for failure.

#include "compiler/Executer.h"
#include "compiler/Lexer.h"
#include "defs/HWLexer.h"
#include "model/FileProp.h"
#include "model/LinkedData.h"
#include "model/VarTable.h"
#include "platform/MessagePort.h"

#include <memory>

class CDCenter;
class CGrafcomp;
class CILData;
class CLCDCompile;
class CMitsUCodeStream;
class CUCodeStream;

class CCompiler : public IExecuter, public CAction {
public:
    // Which definition readers the job reads the model with.
    enum class EnumReaders {
        Own,    // a private pair from the model library: the job may run beside the editors' verifier
        Shared, // the data centre's own pair: for a caller that runs the job on its own thread and nothing else
    };
    CCompiler(const FilePropList* files, platform::TargetId window, EnumCmpOption option, CDCenter* dataCenter,
              EnumReaders readers = EnumReaders::Own);
    ~CCompiler() override;
    CCompiler(const CCompiler&) = delete;
    CCompiler& operator=(const CCompiler&) = delete;

    // Starts the worker thread; from then on the job belongs to it.
    int ExecuteCompile() override;
    bool Run() override;

    // What the job works on (tests look at it before starting the job).
    const FilePropList& GetFileList() const { return m_lstFile; }
    CLexer* GetLexer() const { return m_pLexer.get(); }
    const unsigned* GetVkrCapability() const { return m_VkrCapability; }
    int GetCompileErrors() const { return m_nCompileErrors; }

    // The port the completion message goes through (the process's port unless set).
    void SetMessagePort(platform::CMessagePort* port) { m_pPort = port; }

    // Compiles every program unit of the job's list (the main program first,
    // then the subroutines, then the interrupt programs), links them and
    // writes the UCode records into stream. True when nothing was refused;
    // the errors are in GetCompileErrors. The image build uses it.
    bool CompileProgram(CUCodeStream& stream);
    // The steps the program units take as the image build counts them, the
    // number it holds against the model's capacity (m_VkrCapability[0]);
    // -1 when a unit does not compile.
    int CountProgramSteps();
    // Option 2: empties the project's "Release" folder and builds the whole
    // download image there: the program "PLCAPP.UCD" and the data block
    // "PLCAPP.DB" (both encrypted), the program-unit table "PLCAPP.POU", the
    // global variables "PLCAPP.GVT", the system block "PLCAPP.SSC" and, for
    // the model with a display, "PLCAPP.LCD"; every file but the LCD image
    // also in plain form in "ReleaseUncryption", which never keeps a plain
    // copy of an earlier build. Ends with the summary lines. True when the
    // image was written without any error.
    bool BuildDownloadImage();
    // The LCD image from the project's LCD configuration and screens (in
    // ascending screen number) into path; the error count, m_nLcdSize the
    // image's length. A file that does not open is an error.
    int CompileLCD(const std::string& path);
    // Parses the data-block text and, when it is correct, writes the compiled
    // block "PLCAPP.DB" (encrypted in "Release", plain in "ReleaseUncryption");
    // size receives the length of the plain block. True when the parser found
    // no error; m_nDataBlockErrors holds the parser's count.
    bool CompileDataBlock(const std::string& text, unsigned& size);
    // Option 3: the image files an upload left in the project's "UpLoad"
    // folder become project files in "Temp" (the program units as IL, the
    // global variable and inverter tables, the data block, the system
    // block), with the table images in "Release". Everything is read and
    // decoded before anything is written: a damaged or foreign file is
    // refused with a message and leaves nothing behind.
    bool ConvertUploadedImage();
    // Option 4: converts the foreign program file that the data centre names
    // into an IL main program in the project's "Temp" folder and registers
    // it in the program-unit table. A file that does not open, is not a
    // foreign program, is damaged or ends before its END record, or a text
    // that cannot be saved, is reported and fails the job with nothing
    // written and the table unchanged.
    bool ImportMitsProgram();

    // Whether RunOption carries the kind out (keep the two together).
    static bool RunsOption(EnumCmpOption option);

protected:
    bool RunOption();
    bool CompileFile();
    // Starts an empty program stream as the image starts it: models with
    // program encryption expect a zero word before the first record.
    void StartProgramStream(CUCodeStream& stream) const;
    // The unit read into the SFC model and checked (step-ladder sections,
    // stacks, MC labels); false after the converter reported, its errors
    // added to the total.
    bool CheckILStructure(const CILData& unit);
    // The unit checked and compiled: an IL unit, or the IL of a converted one.
    bool CompileILUnit(CILData& unit);
    // The unit rules of the IL of any program unit, then CompileILUnit.
    bool CompileProgramUnit(CILData& unit);
    // A ladder or SFC unit read, converted to IL by convert(il, source) and compiled.
    template <class Source, class Convert>
    bool ConvertAndCompile(Source& source, Convert convert);
    bool CompileILText(const std::string& text);
    void ShowBanner();
    // The data-block entry in m_CurFile: compiled, checked against the
    // model's capacity; false when it has errors.
    bool CompileDataBlockFile();
    // The system-block entry in m_CurFile: written as "PLCAPP.SSC" and
    // checked against the model's capacity; false when it has errors.
    bool CompileSysBlockFile();
    // The LCD compiler of the image build; null when this build has none.
    virtual std::unique_ptr<CLCDCompile> CreateLCDCompile();
    // True for the model with the built-in display.
    bool IsDisplayModel() const;
    // A file of a project folder by their string-table texts.
    std::string ImageFile(unsigned folderId, unsigned fileId) const;
    // A folder of the project by its string-table text ("\\Release").
    std::string ProjectFolder(unsigned textId) const;
    // Creates "Release", "Temp" and "ReleaseUncryption" where they are missing.
    void MakeImageFolders() const;
    std::string ModelName() const;
    // The uploaded data block as text: the source when the model keeps one
    // and it is not empty, else the decoded compiled block. present is false
    // when the upload has none; false after a message for a damaged one.
    bool ReadUploadedDataBlock(const std::string& uploadFolder, std::string& text, bool& present);

    int m_nSysBlockErrors = 0;
    int m_nDataBlockErrors = 0;
    unsigned m_nLcdSize = 0;
    unsigned m_VkrCapability[k_nVkrCapabilityCount] = {};
    int m_nCompileErrors = 0;
    structFileProp m_CurFile;
    EnumCmpOption m_nOption;
    FilePropList m_lstFile;
    platform::TargetId m_pWnd;
    std::unique_ptr<CLexer> m_pLexer;
    // Rebuilds every IL unit into the SFC model before it is compiled.
    std::unique_ptr<CGrafcomp> m_pGrafcomp;
    CDCenter* m_pDCenter;
    // What the worker reads of the data centre, copied when the job is made:
    // the centre belongs to the IDE's thread while the job runs.
    std::string m_strProjectPath;
    bool m_bBigEndian = false;
    int m_nPrgEncrypt = 0;
    int m_nPOUTableFlag = 0;
    int m_nDBFormat = 0;
    // The global variables and inverter table as they were when the job
    // was made: the lexer resolves names with them and the image carries them.
    CGVTTable m_GVTTable;
    CLinkedData m_LinkedData;
    platform::CMessagePort* m_pPort = nullptr;
    std::unique_ptr<CMitsUCodeStream> m_pMitsStream;
};
