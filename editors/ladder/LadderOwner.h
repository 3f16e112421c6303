#pragma once
// ILadderOwner: the SFC document that owns an inner ladder (the ladder of a
// ladder block, of a step's action or of a transition's condition). The
// ladder document reaches its owner only through this interface.

class CLadderDoc;
class CLVTList;

class ILadderOwner {
public:
    virtual ~ILadderOwner() = default;
    // The owner's modified flag; an inner ladder forwards its own to it.
    virtual void SetModifiedFlag(bool modified) = 0;
    // The SFC program's local variables; the inner ladder shows a copy.
    virtual CLVTList* GetLVTList() = 0;
    // The inner ladder's window closes (its IsDataModified tells whether it changed).
    virtual void OnInnerLadderClosed(CLadderDoc* ladder) = 0;
    // Shows and selects the SFC element that owns the ladder.
    virtual void LocateElement(CLadderDoc* /*ladder*/) {}
};
