# The body of the PowerShell hook's dir (hook.ps1), which fenk gives on
# dir's first call at the prompt; what fenk answers, with which status, is
# written down in fenk's sources, src/protocol.h. It runs with dir's
# arguments and input, as dir.
#
# dir is the user's at the prompt alone: a script, a function or a script
# block gets Get-ChildItem for dir, with its arguments and input, as it
# would without the hook. The first call reaches the body from the hook's
# dir, which says that the call is the prompt's.
if ($MyInvocation.CommandOrigin -ne 'Runspace' -and
    -not $ExecutionContext.SessionState.PSVariable.GetValue('_fenk_prompt')) {
    if ($MyInvocation.ExpectingInput) { $input | Get-ChildItem @args } else { Get-ChildItem @args }
    return
}

# _fenk_show TEXT FENK: TEXT as a message of dir's shows it. Where TEXT
# holds a control character (\p{Cc}: C0, DEL and C1), which would drive the
# terminal, fenk, the program FENK, gives it with each such character as a
# visible sign (_FENK_SHOW). It runs from "/", as the folder here may be
# gone. Where it cannot, a line in TEXT's place says so. (Defined here, in
# dir's scope, on each call: it is dir's alone.)
function _fenk_show([string] $Text, [string] $Fenk) {
    if ($Text -notmatch '\p{Cc}') { return $Text }
    try {
        $run = [Diagnostics.ProcessStartInfo]::new($Fenk)
        $run.WorkingDirectory = '/'
        $run.UseShellExecute = $false
        $run.Environment['_FENK_SHOW'] = $Text
        $run.RedirectStandardOutput = $true
        $p = [Diagnostics.Process]::Start($run)
        try {
            $got = [IO.MemoryStream]::new()
            $p.StandardOutput.BaseStream.CopyTo($got)
            $p.WaitForExit()
            if ($p.ExitCode -eq 0) { return [Text.UTF8Encoding]::new($false).GetString($got.ToArray()) }
        } finally {
            $p.Dispose()
        }
    } catch {
    }
    'a message that names a path with control characters, which fenk could not show'
}

# dir writes its errors itself, none through _fenk_show: PowerShell shows an
# error as written by the call of the function that wrote it, and dir's
# call is the user's line.
#
# Every argument reaches the editor as it is, whatever the user prefers.
$PSNativeCommandArgumentPassing = 'Standard'

# fenk is started here rather than by PowerShell, which would match "*",
# "?" and "[" in its arguments against the files here, even in one taken
# from a variable, and would cut its output into lines, at carriage
# returns too. A leading "~" is the home, as PowerShell reads it in any
# program's argument. fenk is looked up as PowerShell looks up a
# program, never in the current folder.
$here = if ($PWD.Provider.Name -eq 'FileSystem') { $PWD.ProviderPath } else {
    $ExecutionContext.SessionState.Path.CurrentFileSystemLocation.ProviderPath
}
$run = [Diagnostics.ProcessStartInfo]::new()
foreach ($a in $args) {
    $a = "$a"
    if ($a -eq '~' -or $a.StartsWith('~/')) { $a = $HOME + $a.Substring(1) }
    $run.ArgumentList.Add($a)
}
$run.WorkingDirectory = $here
$run.UseShellExecute = $false
# Tells fenk that dir runs it.
$run.Environment['_FENK_HOOK'] = '1'
$run.RedirectStandardOutput = $true
# Lines piped into dir are fenk's standard input, each ending in a line
# feed (bytes as they come); else fenk has the shell's.
$piped = $MyInvocation.ExpectingInput
$run.RedirectStandardInput = $piped

# A fenk that cannot be run is reported, even where errors stop the
# user's commands, and dir goes on as when nothing was chosen. fenk's
# status 2 is an answer, never an error.
$global:LASTEXITCODE = 0
$stat = 0
$bytes = [byte[]]@()
$fenk = $ExecutionContext.InvokeCommand.GetCommand('fenk', 'Application')
if (-not $fenk) {
    $e = [Management.Automation.CommandNotFoundException]::new(
        "The term 'fenk' is not recognized as a name of a cmdlet, function, script file, or executable program. Check the spelling of the name, or if a path was included, verify that the path is correct and try again.")
    $e = [Management.Automation.ErrorRecord]::new($e, 'CommandNotFoundException', 'ObjectNotFound', 'fenk')
    Write-Error -ErrorRecord $e -ErrorAction Continue
}
try {
    if ($fenk) {
        $run.FileName = $fenk.Source
        $p = [Diagnostics.Process]::Start($run)
        try {
            if ($piped) {
                $list = [IO.MemoryStream]::new()
                $utf8 = [Text.UTF8Encoding]::new($false)
                foreach ($x in $input) {
                    if ($x -is [byte]) {
                        $list.WriteByte($x)
                    } else {
                        if ($x -isnot [byte[]]) { $x = $utf8.GetBytes("$x`n") }
                        $list.Write($x, 0, $x.Length)
                    }
                }
                # fenk reads no list when it browses a folder: it may
                # have ended, and the pipe with it.
                try {
                    $list.WriteTo($p.StandardInput.BaseStream)
                    $p.StandardInput.Close()
                } catch {
                }
            }
            $got = [IO.MemoryStream]::new()
            $p.StandardOutput.BaseStream.CopyTo($got)
            $p.WaitForExit()
            $stat = $p.ExitCode
            $bytes = $got.ToArray()
        } finally {
            $p.Dispose()
        }
        $global:LASTEXITCODE = $stat
    }
} catch {
    # The message may name the folder here.
    if ($_.Exception.Message -match '\p{Cc}') {
        $_.ErrorDetails = [Management.Automation.ErrorDetails]::new((_fenk_show $_.Exception.Message $fenk.Source))
    }
    Write-Error -ErrorRecord $_ -ErrorAction Continue
}

# A PowerShell string holds only valid UTF-8: bytes that are not would
# be replaced by U+FFFD, naming another path.
try {
    $out = [Text.UTF8Encoding]::new($false, $true).GetString($bytes)
} catch {
    $shown = _fenk_show ([Text.Encoding]::UTF8.GetString($bytes)) $fenk.Source
    $what = if ($stat -eq 2) { 'open a file' } else { 'enter a directory' }
    Write-Error -Category InvalidArgument -TargetObject $shown "PowerShell cannot $what whose name is not valid in its character set: $shown"
    return
}

# PowerShell reads "~", "name:" and a leading "-" or "+" in a relative
# path as the home, a drive or an option: "./" keeps it a path.
$target = if ($out.StartsWith('/')) { $out } else { "./$out" }

if ($stat -eq 2) {
    # On first use the list file's folder may be missing: it is made
    # (only the folder), so that the editor can save the file. A folder
    # that cannot be made is left for the editor to report.
    if ($out) {
        try {
            $folder = [IO.Path]::GetDirectoryName([IO.Path]::Combine($here, $out))
            if ($folder) { $null = [IO.Directory]::CreateDirectory($folder) }
        } catch {
        }
    }
    # EDITOR is a command line, as other tools take it ("code --wait"),
    # read as PowerShell reads one. Without one: notepad where there is
    # one, else vi. The file's path stands in quotes, so that PowerShell
    # matches no "*" in it against files.
    $editor = $env:EDITOR
    if (-not $editor) {
        $editor = if (Get-Command notepad -CommandType Application -ErrorAction Ignore) { 'notepad' } else { 'vi' }
    }
    if ($out) { $editor += ' "$($args[0])"' }
    & ([scriptblock]::Create("& $editor")) $target
    return
}
# PowerShell takes "\" in a path for "/": it would enter another
# directory, or none.
if ($out.Contains('\')) {
    $shown = _fenk_show $out $fenk.Source
    Write-Error -Category InvalidArgument -TargetObject $shown "PowerShell cannot enter a directory whose path holds '\': $shown"
    return
}
# -LiteralPath takes "[" and "*" in a path as they are; an empty output
# is no path, and Push-Location without one stays where it is. It prints
# nothing; its error names the path, or the folder here, shown as above
# where that holds a control character.
$to = if ($out) { @{ LiteralPath = $target } } else { @{} }
if ("$here$out" -notmatch '\p{Cc}') {
    Push-Location @to
    return
}
Push-Location @to -ErrorAction SilentlyContinue -ErrorVariable failed
foreach ($e in $failed) {
    $e.ErrorDetails = [Management.Automation.ErrorDetails]::new((_fenk_show $e.Exception.Message $fenk.Source))
    $e.CategoryInfo.TargetName = _fenk_show "$($e.CategoryInfo.TargetName)" $fenk.Source
    Write-Error -ErrorRecord $e
}
