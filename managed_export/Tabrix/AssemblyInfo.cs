// Assembly identity of the exporter; the test program may reach the internal clock.
using System.Reflection;
using System.Runtime.CompilerServices;

[assembly: AssemblyTitle("Tabrix")]
[assembly: AssemblyVersion("1.0.0.0")]
[assembly: InternalsVisibleTo("TabrixTests")]
