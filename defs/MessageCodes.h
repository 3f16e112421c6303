/*
 * Turns one macro list of code and name pairs into two things at compile time: a string constant
 * for each pair, and a table of the same pairs for loops. TARVIK_MESSAGE_CODES takes the name of
 * another macro and applies it to each pair, so both results come from the same lines and cannot
 * drift apart. The two helper macros exist only around their use, while the list macro stays
 * defined for whoever includes the header. The data is constant and inline, so many sources may
 * include it and no set-up call is needed before use.
 */
#pragma once
// Every message code the system raises, one line each: the code and the
// name the sources use for it (msgcode::OpenCircuit is "E1003"). A source
// that raises a message names its code by the constant, never by writing
// the code out: a test over the source tree finds any code written
// elsewhere, and the catalogue test holds every code listed here to its
// entry in the message catalogue (defs/errors/ERROR_cn.xml: text, kind,
// output-pane page). A new message is one line here and its catalogue
// entry. In the catalogue's order: the interrupt warning, the
// communication codes, the compile codes, the conversion codes and the
// later compile codes.

#define TARVIK_MESSAGE_CODES(CODE) \
    CODE(W0000, InterruptWithoutNumber) \
    CODE(W2001, CommDone) \
    CODE(W2002, CommFailed) \
    CODE(W2003, CommTimedOut) \
    CODE(W2004, PortCannotOpen) \
    CODE(W2006, FilesDiffer) \
    CODE(W2007, SimConnected) \
    CODE(W2008, SimConnectFailed) \
    CODE(W2009, SimDisconnected) \
    CODE(W2010, GlobalTableTooLarge) \
    CODE(W2011, GprsConnected) \
    CODE(W2012, GprsDisconnected) \
    CODE(W2013, SimLeft) \
    CODE(W2014, PlcNoAnswer) \
    CODE(W2015, PlcAnswersAgain) \
    CODE(W2016, SimPortTaken) \
    CODE(W2017, OperationCancelled) \
    CODE(E0001, WrongInstruction) \
    CODE(E0002, OperandCountWrong) \
    CODE(E0003, InstructionLookupFailed) \
    CODE(E0004, OperandKindWrong) \
    CODE(E0005, OperandAccessWrong) \
    CODE(E0006, AddressOutOfRange) \
    CODE(E0007, RegisterLookupFailed) \
    CODE(E0008, HexOverflow) \
    CODE(E0009, IntegerOverflow) \
    CODE(E0010, OctalOverflow) \
    CODE(E0011, BinaryOverflow) \
    CODE(E0012, IndexAddressOutOfRange) \
    CODE(E0013, NotIndexable) \
    CODE(E0014, BitGroupOverflow) \
    CODE(E0015, SymbolUndefined) \
    CODE(E0016, OperandWrong) \
    CODE(E0017, CallArgumentCount) \
    CODE(E0018, CallArgumentType) \
    CODE(E0019, SubroutineUndefined) \
    CODE(E0023, RecursiveCall) \
    CODE(E0024, NestingTooDeep) \
    CODE(E0025, CounterOperandsDiffer) \
    CODE(E0026, LabelMissing) \
    CODE(E0027, LabelOutOfRange) \
    CODE(E0030, OperandRequired) \
    CODE(E0031, AddressNotOctal) \
    CODE(E0032, LocalVariableUndefined) \
    CODE(E0035, TooManyEdgeInstructions) \
    CODE(E0036, TooManyWaveformInstructions) \
    CODE(E0037, DataBlockAddressRepeated) \
    CODE(E0039, FileOpenFailed) \
    CODE(E0040, OperandRange0To7) \
    CODE(E0041, HighSpeedCounterRange) \
    CODE(E0043, OperandRange900To999) \
    CODE(E0044, CounterRangeC0ToC199) \
    CODE(E0045, ConstantRange1To128) \
    CODE(E0046, OperandRange1To100000) \
    CODE(E0047, OperandMustBePositive) \
    CODE(E0049, OperandRange10To20000) \
    CODE(E0050, SecondBelow12) \
    CODE(E0052, HighSpeedCounterOutsideC200ToC235) \
    CODE(E0054, OperandMustExceedOne) \
    CODE(E0055, OperandRange0To15) \
    CODE(E0060, ReffRange) \
    CODE(E0061, MultipleOf8To256) \
    CODE(E0062, OperandRange1To32767) \
    CODE(E0063, CommPortMissing) \
    CODE(E0064, RegisterUnsupported) \
    CODE(E0065, UcodeDecompileFailed) \
    CODE(E0066, MainProgramEmpty) \
    CODE(E0067, LabelRepeated) \
    CODE(E0068, OperandRange0To255) \
    CODE(E0069, OperandMustNotBeNegative) \
    CODE(E0070, BitGroupMustBe4) \
    CODE(E0071, BitGroupSizesDiffer) \
    CODE(E0072, BitGroupBothOrNeither) \
    CODE(E0074, DoubleWordPastD) \
    CODE(E0075, TooManyHour) \
    CODE(E0076, IndexNotMultipleOf8) \
    CODE(E0077, FastInputConflict) \
    CODE(E0078, OperandRange0To127) \
    CODE(E0079, NotACallOutput) \
    CODE(E0080, CallArgumentAccess) \
    CODE(E0081, DataBlockTooManyElements) \
    CODE(E0082, TooManyHighSpeedCounters) \
    CODE(E0084, BitGroupMustBe8) \
    CODE(E0085, ThirdBelowFourth) \
    CODE(E0086, FirstAboveSecond) \
    CODE(E0087, FirstOneOrTwo) \
    CODE(E0088, OperandRangeSigned16) \
    CODE(E0089, OperandRangeSigned32) \
    CODE(E0090, DataBlockDecompileFailed) \
    CODE(E0091, FirstOnlyOne) \
    CODE(E0113, ProgramTooLarge) \
    CODE(E0115, PouTableTooLarge) \
    CODE(E0116, DataBlockSourceTooLarge) \
    CODE(E0117, DataBlockTooLarge) \
    CODE(E0118, SystemBlockTooLarge) \
    CODE(E0119, OperandRange10To200000) \
    CODE(E0120, OperandRange1To200000) \
    CODE(E0121, LcdPasswordNotSet) \
    CODE(E0122, LcdScreenFailed) \
    CODE(E0123, LcdStartScreenMissing) \
    CODE(E0124, LcdDefaultScreenMissing) \
    CODE(E0125, LcdJumpScreenMissing) \
    CODE(E0126, LcdInvalidCharacter) \
    CODE(E0127, LcdTooLarge) \
    CODE(E1000, ForNextUnmatched) \
    CODE(E1001, McMcrUnmatched) \
    CODE(E1002, NotOnLeftRail) \
    CODE(E1003, OpenCircuit) \
    CODE(E1004, ShortCircuit) \
    CODE(E1005, NetworkWithoutOutput) \
    CODE(E1006, Backflow) \
    CODE(E1007, NetworkTooComplex) \
    CODE(E1008, OneInitialStep) \
    CODE(E1009, TransitionWithoutStep) \
    CODE(E1010, NetworkOffLeftRail) \
    CODE(E1012, InputStackFull) \
    CODE(E1014, MpsWithoutLd) \
    CODE(E1015, OutputStackFull) \
    CODE(E1016, MrdWithoutMps) \
    CODE(E1017, MppWithoutMps) \
    CODE(E1018, BlockWithoutInput) \
    CODE(E1019, NotAfterStep) \
    CODE(E1020, NoPowerFlowPoint) \
    CODE(E1021, OrAfterOutput) \
    CODE(E1022, LadderAfterChartTarget) \
    CODE(E1023, McLabelRepeated) \
    CODE(E1024, ForNestingTooDeep) \
    CODE(E1025, OutputWithoutLd) \
    CODE(E1026, McrWithoutMc) \
    CODE(E1027, McrLabelMismatch) \
    CODE(E1031, TransitionTooComplex) \
    CODE(E1032, TransitionEmpty) \
    CODE(E1033, LadderBlockNameRepeated) \
    CODE(E1035, ChartTooManyRows) \
    CODE(E1038, TooManyParallelBranches) \
    CODE(E1048, EdgeInParallel) \
    CODE(E1049, NetworkWithoutOutputInstruction) \
    CODE(E1050, JumpOrResetWithLadder) \
    CODE(E1055, ElementMisplaced) \
    CODE(E1056, RetWithoutChart) \
    CODE(E1057, MustTouchLeftRail) \
    CODE(E1061, LadderBlockInsideChart) \
    CODE(E1065, StepCoilInParallel) \
    CODE(E1068, TransitionInStepLadder) \
    CODE(E1071, LadderTooManyColumns) \
    CODE(E1073, NetworkTooManyColumns) \
    CODE(E1074, MergeStepRepeated) \
    CODE(E1075, NotInStep) \
    CODE(E1076, NotInTransition) \
    CODE(E1077, NotInLadderBlock) \
    CODE(E1078, ChartWithoutRet) \
    CODE(E1083, ForMcWithOutputs) \
    CODE(E1084, StepRepeated) \
    CODE(E1085, PlainStepStartsChart) \
    CODE(E1086, TransitionNeedsStep) \
    CODE(E1087, JumpNeedsTransition) \
    CODE(E1088, ResetWithoutTransition) \
    CODE(E1089, CjIntoLoop) \
    CODE(E1092, SelectionMergeAfterStep) \
    CODE(E1093, ParallelBranchAfterStep) \
    CODE(E1094, SelectionBranchAfterTransition) \
    CODE(E1095, ParallelMergeAfterTransition) \
    CODE(E1096, SelectionBranchBeforeStep) \
    CODE(E1097, SelectionMergeBeforeTransition) \
    CODE(E1098, ParallelBranchBeforeTransition) \
    CODE(E1099, ParallelMergeBeforeStep) \
    CODE(E1100, ChartLinkWrong) \
    CODE(E1101, StepsLinked) \
    CODE(E1102, LadderBlockLinked) \
    CODE(E1103, StepLinksToJump) \
    CODE(E1104, ResetAfterNonTransition) \
    CODE(E1106, InitialStepNotFirst) \
    CODE(E1107, TransitionNeedsTarget) \
    CODE(E1108, LadderBlockNamedAsElement) \
    CODE(E1109, ElementAddressOutOfRange) \
    CODE(E1110, UnhandledLine) \
    CODE(E1111, CrossedLinks) \
    CODE(E1112, MainProgramOnly) \
    CODE(E1113, SubroutineOnly) \
    CODE(E1114, InterruptOnly) \
    CODE(E1115, ChartTooComplex) \
    CODE(E1117, NotInTransitionLadder) \
    CODE(E1118, CallInInterrupt) \
    CODE(E1119, TransitionLadderOnly) \
    CODE(E1120, CjOutOfStep) \
    CODE(E1121, CjLabelMissing) \
    CODE(E1122, NotOnInnerLeftRail) \
    CODE(E1123, TooManyCommInstructions) \
    CODE(E1124, AscIllegalCharacter) \
    CODE(E1125, OperandRangeTo247) \
    CODE(E1127, ZeroOneOrTwo) \
    CODE(E1128, OperandRange0To6) \
    CODE(E1129, EromAreaRange) \
    CODE(E1130, InstructionLimit) \
    CODE(E1132, EncryptionUnsupported) \
    CODE(E1133, SpdInputShared) \
    CODE(E1134, HcntCounterShared) \
    CODE(E1135, OperandRange1To256) \
    CODE(E1136, PulseRange100k) \
    CODE(E1137, InterruptEventUnsupported) \
    CODE(E1138, OperandRange0To16) \
    CODE(E1139, FirstTwoSumAbove7000) \
    CODE(E1140, OperandRangeWrong) \
    CODE(E1141, FourFSixHAbove900) \
    CODE(E1142, OperandRange2To8) \
    CODE(E1143, FirstZeroOrOne) \
    CODE(E1144, StringFormatWrong) \
    CODE(E1145, PulseRange200k) \
    CODE(E1146, OperandRange0To200) \
    CODE(E1148, NotAProgramFile) \
    CODE(E1149, ProgramFileDamaged) \
    CODE(E1150, CompilerOnlyInstruction) \
    CODE(E1151, NotSimulated) \
    /* the list ends here */

namespace msgcode {

// The # operator makes text of the code as written, so the pair E1003, OpenCircuit becomes an
// array named OpenCircuit holding "E1003": five characters and the closing NUL, so its sizeof is
// 6. The name becomes an identifier and must be unique within msgcode; a second entry with the
// same name does not compile. A code repeated under another name does compile and gives two
// constants with equal text, so the compiler does not guard against that. Inline gives each
// constant one object in the whole program instead of one per source.
#define TARVIK_MESSAGE_CODE_CONSTANT(code, name) inline constexpr char name[] = #code;
// No semicolon follows, because the helper ends each definition with its own. The constants are
// character arrays, so == between one and another char pointer compares addresses; compare the
// text with strcmp or std::string_view. In the list each entry ends with a backslash, and the
// closing comment takes the last one, so a new final entry has the same form as the others. A line
// comment between entries would swallow all the entries joined after it.
TARVIK_MESSAGE_CODES(TARVIK_MESSAGE_CODE_CONSTANT)
#undef TARVIK_MESSAGE_CODE_CONSTANT

struct structMessageCode {
    // Points to a string literal, which lives as long as the program, so a copied entry stays
    // valid and nothing is freed. Its address need not be that of the constant's array, so match
    // it by text.
    const char* szCode; // "E1003"
    // The constant's identifier as text, from the same list line, so renaming the constant changes
    // this too. It is not the message wording, which is in the catalogue.
    const char* szName; // "OpenCircuit"
};

// The list, for whatever walks every code (the catalogue test).
#define TARVIK_MESSAGE_CODE_ENTRY(code, name) structMessageCode{#code, #name},
// The compiler counts the entries, so a range-based for loop or std::size needs no separate total.
// An index is a position and not a code: index 0 is W0000 and index 1 is W2001, and the numbers
// have gaps, as from W2004 to W2006. A lookup must therefore compare szCode, and an index should
// not be stored, since a line added in the middle shifts those after it. Each expansion ends with
// a comma, the last one too, which a braced list allows.
inline constexpr structMessageCode k_aAllCodes[] = {TARVIK_MESSAGE_CODES(TARVIK_MESSAGE_CODE_ENTRY)};
#undef TARVIK_MESSAGE_CODE_ENTRY

} // namespace msgcode
