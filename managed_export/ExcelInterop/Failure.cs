// The automation errors the stand-in raises, shaped as the real application raises them:
// a COMException with the application's generic HRESULT and a message naming the member.
using System.Runtime.InteropServices;

namespace ExcelInterop
{
    internal static class Failure
    {
        // 0x800A03EC: the application-defined error that every failing member call returns.
        private const int AppDefinedError = unchecked((int)0x800A03EC);
        // 0x80040154: the class is not registered (no spreadsheet application installed).
        private const int ClassNotRegistered = unchecked((int)0x80040154);

        public static COMException Member(string member, string reason)
        {
            return new COMException(member + ": " + reason, AppDefinedError);
        }

        public static COMException NotInstalled()
        {
            return new COMException("Retrieving the spreadsheet application failed: class not registered",
                ClassNotRegistered);
        }
    }
}
