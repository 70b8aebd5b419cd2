# fenk's hook for PowerShell: defines dir and its alias d.
# fenk prints a file to edit with status 2, nothing when nothing was chosen,
# and otherwise the directory to change to: bytes, with no line break of its
# own.
#
# Evaluating the hook calls no cmdlet: the first call of one loads its
# module, which would add a quarter of a second to the shell's start. Nor
# does it parse dir's body, which a fresh shell takes tens of milliseconds
# over: dir's first call does.

# The built-in alias dir would hide the function. Setting an alias to $null
# removes it, and does nothing where there is none (the hook evaluated a
# second time). Reading the alias first, or removing it through the
# provider's item interface, costs a fresh shell some 30 milliseconds more,
# and catching an error some 20. An alias dir that its owner made read-only
# or constant stays, and PowerShell says why.
${alias:dir} = $null

# dir is the user's at the prompt alone. PowerShell reads the profile for
# scripts too, and runs a script started at the prompt in the session: a
# script, a function or a script block gets Get-ChildItem for dir, with its
# arguments and input, as it would without the hook.
#
# dir's first call at the prompt parses its body and puts it in place of its
# own: PowerShell changes a function where it finds it, in whatever scope
# defined it. Then it runs the new dir by name, with the same arguments and
# input, telling it that the call is the prompt's.
function dir {
    if ($MyInvocation.CommandOrigin -ne 'Runspace') {
        if ($MyInvocation.ExpectingInput) { $input | Get-ChildItem @args } else { Get-ChildItem @args }
        return
    }
    ${function:dir} = [scriptblock]::Create(@'
    if ($MyInvocation.CommandOrigin -ne 'Runspace' -and
        -not $ExecutionContext.SessionState.PSVariable.GetValue('_fenk_prompt')) {
        if ($MyInvocation.ExpectingInput) { $input | Get-ChildItem @args } else { Get-ChildItem @args }
        return
    }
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

    # A path is shown with each control character as a visible sign, so
    # that no name can drive the terminal: C0 as its Control Picture
    # (U+2400 on), DEL as U+2421, C1 as U+2426.
    $controls = '[\x00-\x1f\x7f-\x9f]'
    $show = {
        param($s)
        $s -replace $controls, {
            $c = [int][char]$_.Value
            if ($c -lt 0x20) { [char](0x2400 + $c) } elseif ($c -eq 0x7f) { [char]0x2421 } else { [char]0x2426 }
        }
    }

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
        if ($_.Exception.Message -match $controls) {
            $_.ErrorDetails = [Management.Automation.ErrorDetails]::new((& $show $_.Exception.Message))
        }
        Write-Error -ErrorRecord $_ -ErrorAction Continue
    }

    # A PowerShell string holds only valid UTF-8: bytes that are not would
    # be replaced by U+FFFD, naming another path.
    try {
        $out = [Text.UTF8Encoding]::new($false, $true).GetString($bytes)
    } catch {
        $shown = & $show ([Text.Encoding]::UTF8.GetString($bytes))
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
    # An empty output is no path: Push-Location alone stays where it is.
    if (-not $out) {
        Push-Location
        return
    }
    # PowerShell takes "\" in a path for "/": it would enter another
    # directory, or none.
    if ($out.Contains('\')) {
        $shown = & $show $out
        Write-Error -Category InvalidArgument -TargetObject $shown "PowerShell cannot enter a directory whose path holds '\': $shown"
        return
    }
    # -LiteralPath takes "[" and "*" in a path as they are. Push-Location
    # prints nothing; its error names the path, shown as above when the
    # path holds a control.
    if ($out -notmatch $controls) {
        Push-Location -LiteralPath $target
        return
    }
    Push-Location -LiteralPath $target -ErrorAction SilentlyContinue -ErrorVariable failed
    foreach ($e in $failed) {
        $e.ErrorDetails = [Management.Automation.ErrorDetails]::new((& $show $e.Exception.Message))
        $e.CategoryInfo.TargetName = & $show $out
        Write-Error -ErrorRecord $e
    }
'@)
    # Called from a line of its own, dir's errors show as at the prompt, not
    # with this line.
    $_fenk_prompt = $true
    if ($MyInvocation.ExpectingInput) {
        $input | & ([scriptblock]::Create('$input | dir @args')) @args
    } else {
        & ([scriptblock]::Create('dir @args')) @args
    }
}

${alias:d} = 'dir'
# Set-Alias -Name d. -Value 'dir .'
# Set-Alias -Name d.. -Value 'dir ..'
